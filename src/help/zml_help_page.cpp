// The language help page: the entries of the help table with the language's
// basics above them and the rules of execution below.

#include <algorithm>

#include "compiler/vocabulary.h"
#include "help/zml_help.h"

namespace ktr {

namespace {

// Escapes the four characters HTML treats as markup in text or in a double-quoted attribute, and
// copies every other byte as is. Multi-byte UTF-8 text, such as the Polish letters of the entries,
// passes through unchanged because its bytes never equal these four. For example, "a<b & c"
// becomes "a&lt;b &amp; c". It appends to out instead of returning, so the page builder can escape
// straight into the growing page without a temporary string.
void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// Returning form of AppendHtmlEscaped, for pieces joined with + into a longer string. An empty
// view gives an empty string.
std::string Escaped(std::string_view text) {
  std::string s;
  AppendHtmlEscaped(s, text);
  return s;
}

// Renders the examples as a two-column table of class ex, which the page head styles. Each row
// holds the escaped code in a code element, then its explanation in the requested language, also
// escaped. An empty list still writes the opening and closing table tags with no rows between
// them.
void AppendHtmlExamples(std::string& out, const std::vector<HelpExample>& examples, Language lang) {
  out += "<table class=\"ex\">\n";
  for (const auto& ex : examples) {
    out += "<tr><td><code>" + Escaped(ex.code) + "</code></td><td>" + Escaped(ex.explanation.In(lang)) + "</td></tr>\n";
  }
  out += "</table>\n";
}

// Language basics shown above the command and register lists.
constexpr std::string_view kHtmlIntro = R"(<h2 id="podstawy">Podstawy języka</h2>
<p>Program składa się z linii; każda linia to jedno polecenie, etykieta, definicja, komentarz albo linia pusta.
Słowa kluczowe i nazwy rejestrów pisze się wielkimi literami (<code>SET</code>, nie <code>set</code>),
funkcje małymi (<code>sqrt</code>, nie <code>SQRT</code>). Argumenty i operatory oddziela się spacjami.
Część ułamkową liczby oddziela się kropką: <code>0.5</code>.</p>
<h3>Argumenty</h3>
<table class="ex">
<tr><td><code>100</code>, <code>-2.5</code>, <code>0x1F</code></td><td>liczba dziesiętna lub szesnastkowa</td></tr>
<tr><td><code>$b10</code>, <code>$B10</code>, <code>$I10</code>, <code>$D10</code>, <code>$R10</code></td><td>rejestr Modbus pod adresem 10 (typy: $b, $B, $I - INT, $D - DINT, $R - REAL)</td></tr>
<tr><td><code>OUT1</code>, <code>VMAX</code></td><td>rejestr sterownika, z numerem gdy rejestr go wymaga (numer 0...248)</td></tr>
<tr><td><code>LICZNIK</code></td><td>zmienna programu; powstaje przy pierwszym przypisaniu <code>SET LICZNIK = ...</code></td></tr>
</table>
<h3>Komentarze, etykiety i definicje</h3>
<table class="ex">
<tr><td><code>// tekst</code></td><td>komentarz do końca linii</td></tr>
<tr><td><code>/* ... */</code></td><td>komentarz blokowy; linia zaczynająca się od <code>/*</code> wyłącza siebie i kolejne linie aż do pierwszej linii z <code>*/</code> włącznie</td></tr>
<tr><td><code>MAIN:</code></td><td>etykieta - cel polecenia <code>JUMP MAIN</code>; stoi sama w linii</td></tr>
<tr><td><code>#PREDKOSC 200</code></td><td>definicja - w następnych liniach argument <code>PREDKOSC</code> oznacza 200</td></tr>
<tr><td><code>INT_IN1:</code></td><td>początek obsługi przerwania od wejścia 1 (kończy się przez <code>RETURN</code>)</td></tr>
<tr><td><code>HARDINT_TICK:</code></td><td>początek obsługi przerwania, która kończy się przez <code>JUMP</code></td></tr>
</table>
<p>Źródła przerwań: <code>IN1</code>...<code>IN31</code>, <code>MODBUS</code>, <code>TICK</code>, <code>TICK_100MS</code>,
<code>TICK_1000MS</code>, <code>USER_REG0</code>...<code>USER_REG3</code>.</p>
<h3>Działania w SET</h3>
<p>Jedno działanie w linii: <code>+ - * / % &amp; | ! &gt;&gt; &lt;&lt; &amp;&amp; ||</code>; funkcje
<code>min max sqrt sin cos tg ctg asin acos</code>; odczyt Modbus <code>MODBUSR_IN MODBUSR_OUT MODBUSR_I
MODBUSR_DI MODBUSR_W MODBUSR_DW MODBUSR_REAL</code>.</p>
<h3>Stałe</h3>
<p><code>OFF</code>=0, <code>ON</code>=1, <code>OPEN</code>=0, <code>CLOSE</code>=1, <code>RIS</code>=1, <code>FALL</code>=2,
<code>RIS_FALL</code>=3, <code>HIGH</code>=4, <code>M_OFF</code>...<code>M_POS_LIM_R</code> (stany napędu, zob. STATUS),
<code>MEM_READ</code>, <code>MEM_SAVE</code>, <code>MEM_RESET</code> (zob. MEM_RETENT_CTRL).</p>
)";

// The same basics in English; the element ids are those of the Polish page.
constexpr std::string_view kHtmlIntroEn = R"(<h2 id="podstawy">Language basics</h2>
<p>A program is made of lines; each line is one command, a label, a definition, a comment or an empty line.
Keywords and register names are written in capitals (<code>SET</code>, not <code>set</code>),
functions in small letters (<code>sqrt</code>, not <code>SQRT</code>). Arguments and operators are separated by spaces.
The fraction of a number follows a point: <code>0.5</code>.</p>
<h3>Arguments</h3>
<table class="ex">
<tr><td><code>100</code>, <code>-2.5</code>, <code>0x1F</code></td><td>a decimal or hexadecimal number</td></tr>
<tr><td><code>$b10</code>, <code>$B10</code>, <code>$I10</code>, <code>$D10</code>, <code>$R10</code></td><td>the Modbus register at address 10 (types: $b, $B, $I - INT, $D - DINT, $R - REAL)</td></tr>
<tr><td><code>OUT1</code>, <code>VMAX</code></td><td>a controller register, with its number where the register takes one (number 0...248)</td></tr>
<tr><td><code>LICZNIK</code></td><td>a program variable; it comes into being with its first assignment <code>SET LICZNIK = ...</code></td></tr>
</table>
<h3>Comments, labels and definitions</h3>
<table class="ex">
<tr><td><code>// text</code></td><td>a comment to the end of the line</td></tr>
<tr><td><code>/* ... */</code></td><td>a block comment; a line beginning with <code>/*</code> switches off itself and the following lines up to and including the first line with <code>*/</code></td></tr>
<tr><td><code>MAIN:</code></td><td>a label - the target of <code>JUMP MAIN</code>; it stands alone on its line</td></tr>
<tr><td><code>#PREDKOSC 200</code></td><td>a definition - in the following lines the argument <code>PREDKOSC</code> means 200</td></tr>
<tr><td><code>INT_IN1:</code></td><td>start of the handler of the interrupt of input 1 (it ends with <code>RETURN</code>)</td></tr>
<tr><td><code>HARDINT_TICK:</code></td><td>start of an interrupt handler that ends with <code>JUMP</code></td></tr>
</table>
<p>Interrupt sources: <code>IN1</code>...<code>IN31</code>, <code>MODBUS</code>, <code>TICK</code>, <code>TICK_100MS</code>,
<code>TICK_1000MS</code>, <code>USER_REG0</code>...<code>USER_REG3</code>.</p>
<h3>Operations in SET</h3>
<p>One operation per line: <code>+ - * / % &amp; | ! &gt;&gt; &lt;&lt; &amp;&amp; ||</code>; functions
<code>min max sqrt sin cos tg ctg asin acos</code>; Modbus reads <code>MODBUSR_IN MODBUSR_OUT MODBUSR_I
MODBUSR_DI MODBUSR_W MODBUSR_DW MODBUSR_REAL</code>.</p>
<h3>Constants</h3>
<p><code>OFF</code>=0, <code>ON</code>=1, <code>OPEN</code>=0, <code>CLOSE</code>=1, <code>RIS</code>=1, <code>FALL</code>=2,
<code>RIS_FALL</code>=3, <code>HIGH</code>=4, <code>M_OFF</code>...<code>M_POS_LIM_R</code> (drive states, see STATUS),
<code>MEM_READ</code>, <code>MEM_SAVE</code>, <code>MEM_RESET</code> (see MEM_RETENT_CTRL).</p>
)";

// The fixed texts of the help page in one language.
// ---- How the controller executes a program ----------------------------
// What the virtual controller (and this page) fixes where the entries above
// are silent. Kept as one section of its own after the registers.
constexpr std::string_view kHtmlExecution = R"html(<h2 id="wykonanie">Wykonanie programu w sterowniku</h2>
<p>Zasady, według których sterownik (także Symulator) wykonuje program, tam gdzie opisy komend i rejestrów ich nie podają.</p>
<h3>Czas i sterowanie programem</h3>
<p>Każda komenda trwa 10 µs; <code>DELAY</code>, <code>WAIT</code> i <code>WAITPOS</code> czekają, a warunek <code>WAIT</code> jest sprawdzany co 1 ms.
"Start" uruchamia program od pierwszej linii: zmienne, timery i konfiguracja przerwań są zerowane, wyjścia zostają.
Program, którego suma kontrolna nie zgadza się z jego komendami, nie startuje (błąd CRC); bez programu - błąd "brak programu".
"Stop" kończy program, napęd hamuje rampą DEC, wyjścia zostają. Po ostatniej linii program kończy się tak jak na <code>END</code>.</p>
<p>Pauza zatrzymuje program przed kolejną komendą; <code>DELAY</code> nie odlicza czasu. Timery i przerwania cykliczne liczą dalej,
chyba że zaznaczono "Wstrzymuj timery podczas pauzy". Zdarzenia przerwań z czasu pauzy są obsłużone po wznowieniu; "Start" w pauzie wznawia program.
"Krok przód" wykonuje jedną komendę (<code>DELAY</code> kończy się od razu, <code>WAIT</code> z niespełnionym warunkiem zostaje na miejscu);
"Krok tył" cofa wskazanie o jedną komendę, nie cofając jej skutków. Breakpoint zatrzymuje program przed wykonaniem swojej linii.</p>
<h3>Wartości i działania</h3>
<p>Obliczenia są na liczbach zmiennoprzecinkowych pojedynczej precyzji. <code>&amp; | % &gt;&gt; &lt;&lt;</code> działają na częściach całkowitych;
<code>!</code> daje 1 dla 0, w przeciwnym razie 0; <code>&amp;&amp;</code> i <code>||</code> dają 0 lub 1. Kąty <code>sin cos tg ctg</code> i wyniki
<code>asin acos</code> są w stopniach. Błędy programu: dzielenie przez zero (<code>/</code>, <code>%</code>), <code>sqrt</code> z liczby ujemnej,
<code>tg</code> 90°, <code>ctg</code> 0°, <code>asin</code>/<code>acos</code> spoza -1...1, numer rejestru spoza zakresu.</p>
<p>Rejestry Modbus: <code>$B</code> słowo 0...65535, <code>$I</code> -32768...32767 (wartość spoza zakresu zapisuje się jako najbliższa granica),
<code>$D</code> liczba 32-bitowa i <code>$R</code> REAL w dwóch rejestrach (młodsze słowo pod podanym adresem), <code>$bN</code> - bit N%16 rejestru N/16.
Adres spoza pamięci 0...998 to błąd Modbus "Nieistniejący rejestr (kod 2)". Funkcje <code>MODBUSR_...</code> pytają urządzenie na linii RS485;
Symulator nie ma tam urządzeń, więc kończą się błędem "Brak odpowiedzi (TIMEOUT)".
<code>MEM_COPY</code> i <code>MEM_SET</code> poza pamięcią: kod 2; <code>MEM_SET</code> z wartością spoza -32768...65535: kod 3.</p>
<h3>Rejestry sterownika</h3>
<p><code>OUT1</code>...<code>OUTn</code> (wartość różna od 0 włącza), <code>IN1</code>...<code>INm</code>, <code>AIN1</code>; n i m to liczby wyjść i wejść,
które sterownik zgłasza (KTR320: 2 wyjścia, 9 wejść). Wyższy numer wyjścia lub wejścia (także w <code>PULSE</code> i <code>CFGINT_IN</code>) to błąd komendy,
a kompilator ostrzega o nim, gdy zna podłączony sterownik; <code>SET OUTPUTS</code> ustawia tylko istniejące wyjścia.
<code>TIM</code> liczy milisekundy, <code>TIMA</code> dziesiątki milisekund, <code>TIMB</code> sekundy; timery liczą w górę i zatrzymują się na 999999.
<code>MOT</code> odczytuje 1, gdy napęd się obraca lub ma zadany ruch. <code>LIML</code>/<code>LIMR</code> działają, gdy <code>LIML</code> &lt; <code>LIMR</code>:
ruch za granicę zatrzymuje się od razu ze stanem <code>M_POS_LIM_L</code>/<code>M_POS_LIM_R</code>. <code>XENC</code> = <code>ENC</code> / rozdzielczość enkodera;
<code>POSGEN</code> - pozycja zadana krokami, <code>XERROR</code> - różnica między nią a enkoderem. <code>POWER</code>, <code>POWRED</code> - prąd w procentach.
<code>MEM_RETENT_CTRL</code> działa na rejestrach 500...998 (jak przyciski strony rejestrów użytkownika); odczyt daje wynik ostatniej akcji (-1, -3, 0, 1, 2).</p>
<h3>Ruch</h3>
<p><code>HOME</code>, <code>VABS</code>, <code>VREL</code>, <code>PABS</code>, <code>PREL</code> rozpoczynają ruch i program idzie dalej; <code>WAITPOS</code> czeka na koniec
pozycjonowania, bazowania lub korekcji pozycji (w trybie prędkości nie czeka). Przy <code>VMAX</code> = 0 ruch <code>PABS</code>/<code>PREL</code>
nie rusza: napęd zostaje w stanie <code>M_POS_SEARCH</code>, pozycja nie jest zgłaszana jako osiągnięta, a <code>WAITPOS</code> czeka, aż <code>VMAX</code>
będzie większe od 0 albo program zostanie zatrzymany. <code>BRAKE</code> hamuje rampą DEC, <code>STOP</code> zatrzymuje od razu.
Wyłączniki krańcowe i czujnik bazowania są widziane przez wejścia wybrane w konfiguracji napędu, z ich negacją i symulacją.
<code>PULSE</code> odwraca wyjście po podanym czasie w sekundach, a program idzie dalej; kolejny <code>PULSE</code> na tym samym wyjściu zastępuje poprzedni.
<code>END</code> wyłącza napęd i wyjścia.</p>
<h3>Bloki, skoki i przerwania</h3>
<p><code>SWITCH</code>: wykonują się tylko linie pasującego <code>CASE</code>, do następnego <code>CASE</code> (bez przechodzenia dalej); bez pasującego - za <code>ENDSWITCH</code>.
<code>RETURN</code> wraca za ostatni <code>JUMP</code> (jeden adres powrotu); <code>RETURN</code> bez <code>JUMP</code> to błąd "skok do nieistniejącej linii".</p>
<p>Włączenie przerwania (<code>SET CFGINT_... = </code> wartość różna od 0) wymaga jego etykiety w programie, inaczej błąd "brak etykiety przerwania".
Obsługiwane jest jedno przerwanie naraz; następne czekają, w kolejności IN1...IN31, MODBUS, TICK, TICK_100MS, TICK_1000MS, USER_REG0...USER_REG3.
Przerwanie przychodzi też w czasie <code>DELAY</code> i <code>WAIT</code>; po <code>RETURN</code> <code>DELAY</code> kończy się w swoim pierwotnym czasie.
Obsługa przerwania kończy się pierwszym <code>RETURN</code> albo <code>JUMP</code>: <code>RETURN</code> wraca do przerwanego miejsca,
<code>JUMP</code> (w <code>HARDINT_</code> jedyne wyjście) kończy obsługę bez powrotu i kolejne przerwania są znów obsługiwane;
podprogramu (<code>JUMP</code> ... <code>RETURN</code>) nie wywołuje się więc z obsługi przerwania. <code>CFGINT_USER_REGn</code> (n = 0...3) to adres rejestru 1...998,
którego zapis przez Modbus wywołuje przerwanie USER_REGn (0 wyłącza); MODBUS - zapis przez Modbus rejestrów 0...500.
Program ustawiony na start wejściem IN1 rusza przy zboczu narastającym IN1, gdy jest zatrzymany.</p>
)html";
// English text of the execution section. Its heading keeps the id wykonanie of the Polish text, so
// the same anchor works on either page. That is also why LanguageHelpHasAnchor, which looks only
// at the Polish page, answers for both. The text is appended as written HTML with no escaping, so
// its entities such as &amp; and &lt; have to stay written out.
constexpr std::string_view kHtmlExecutionEn = R"html(<h2 id="wykonanie">How the controller executes a program</h2>
<p>The rules the controller (the Simulator as well) follows where the command and register entries are silent.</p>
<h3>Time and run control</h3>
<p>Every command takes 10 µs; <code>DELAY</code>, <code>WAIT</code> and <code>WAITPOS</code> wait, and a <code>WAIT</code> condition is checked every 1 ms.
"Start" runs the program from its first line: variables, timers and the interrupt configuration are cleared, outputs stay.
A program whose checksum does not match its commands does not start (CRC error); without a program: "no program".
"Stop" ends the program, the drive brakes with the DEC ramp, outputs stay. After its last line a program ends as at <code>END</code>.</p>
<p>Pause holds the program before its next command; <code>DELAY</code> does not count. Timers and cyclic interrupts go on counting unless
"stop timers while paused" is ticked. Interrupt events of the pause are served after it; "Start" while paused resumes.
"Step forward" runs one command (<code>DELAY</code> ends at once, a <code>WAIT</code> whose condition is false stays);
"Step back" moves back one command without undoing it. The breakpoint pauses the program before its line runs.</p>
<h3>Values and operations</h3>
<p>Arithmetic is single-precision floating point. <code>&amp; | % &gt;&gt; &lt;&lt;</code> work on whole parts; <code>!</code> gives 1 for 0 and 0 otherwise;
<code>&amp;&amp;</code> and <code>||</code> give 0 or 1. Angles of <code>sin cos tg ctg</code> and results of <code>asin acos</code> are in degrees.
Program errors: division by zero (<code>/</code>, <code>%</code>), <code>sqrt</code> of a negative number, <code>tg</code> 90°, <code>ctg</code> 0°,
<code>asin</code>/<code>acos</code> outside -1...1, a register index outside its range.</p>
<p>Modbus registers: <code>$B</code> word 0...65535, <code>$I</code> -32768...32767 (a value outside is stored as the nearest bound), <code>$D</code> 32-bit integer
and <code>$R</code> REAL in two registers (low word at the address), <code>$bN</code> - bit N%16 of register N/16. An address outside memory 0...998 is the Modbus error
"register does not exist (code 2)". The <code>MODBUSR_...</code> functions ask a device on the RS485 line; the Simulator has none, so they end with
"no reply (TIMEOUT)". <code>MEM_COPY</code> and <code>MEM_SET</code> outside memory: code 2; <code>MEM_SET</code> with a value outside -32768...65535: code 3.</p>
<h3>Controller registers</h3>
<p><code>OUT1</code>...<code>OUTn</code> (any value but 0 switches on), <code>IN1</code>...<code>INm</code>, <code>AIN1</code>; n and m are the numbers of outputs
and inputs the controller reports (KTR320: 2 outputs, 9 inputs). A higher output or input number (in <code>PULSE</code> and <code>CFGINT_IN</code> too) is an error
of the command, and the compiler warns about it when it knows the connected controller; <code>SET OUTPUTS</code> sets only the outputs that exist.
<code>TIM</code> counts milliseconds, <code>TIMA</code> tens of milliseconds, <code>TIMB</code> seconds; timers count up and stop at 999999.
<code>MOT</code> reads 1 while the drive turns or has a motion to do. <code>LIML</code>/<code>LIMR</code> act when <code>LIML</code> &lt; <code>LIMR</code>:
motion past them stops at once with <code>M_POS_LIM_L</code>/<code>M_POS_LIM_R</code>. <code>XENC</code> = <code>ENC</code> / encoder resolution;
<code>POSGEN</code> - the position the steps made, <code>XERROR</code> - its difference from the encoder. <code>POWER</code>, <code>POWRED</code> - current in percent.
<code>MEM_RETENT_CTRL</code> acts on registers 500...998 (as the user-register page's buttons); reading it gives the last action's result (-1, -3, 0, 1, 2).</p>
<h3>Motion</h3>
<p><code>HOME</code>, <code>VABS</code>, <code>VREL</code>, <code>PABS</code>, <code>PREL</code> start a motion and the program goes on; <code>WAITPOS</code> waits for positioning,
homing or position correction to end (in velocity mode it does not wait). With <code>VMAX</code> = 0 a <code>PABS</code>/<code>PREL</code> move
does not start: the drive stays in <code>M_POS_SEARCH</code>, the position is never reported as reached, and <code>WAITPOS</code> waits until <code>VMAX</code>
is above 0 or the program is stopped. <code>BRAKE</code> brakes with the DEC ramp, <code>STOP</code> stops at once.
Limit switches and the homing sensor are seen through the inputs the drive configuration chooses, with their negation and simulation.
<code>PULSE</code> inverts the output after the time in seconds while the program goes on; another <code>PULSE</code> on the same output replaces it.
<code>END</code> switches the drive and the outputs off.</p>
<h3>Blocks, jumps and interrupts</h3>
<p><code>SWITCH</code>: only the lines of the matching <code>CASE</code> run, up to the next <code>CASE</code> (no falling through); with no match, after <code>ENDSWITCH</code>.
<code>RETURN</code> goes back after the last <code>JUMP</code> (one return address); <code>RETURN</code> without <code>JUMP</code> is the error "jump to non-exist line".</p>
<p>Switching an interrupt on (<code>SET CFGINT_... = </code> a value other than 0) needs its label in the program, otherwise the error "no interrupt label".
One interrupt is served at a time; the next wait, in the order IN1...IN31, MODBUS, TICK, TICK_100MS, TICK_1000MS, USER_REG0...USER_REG3.
An interrupt also comes during <code>DELAY</code> and <code>WAIT</code>; after <code>RETURN</code> a <code>DELAY</code> ends at its original time.
An interrupt handler ends at its first <code>RETURN</code> or <code>JUMP</code>: <code>RETURN</code> goes back to the interrupted place,
<code>JUMP</code> (the only way out of a <code>HARDINT_</code> handler) ends the handler with no return, and later interrupts are served again;
so a subroutine (<code>JUMP</code> ... <code>RETURN</code>) is not called from a handler. <code>CFGINT_USER_REGn</code> (n = 0...3) is the address of a register 1...998
whose Modbus write raises USER_REGn (0 switches it off); MODBUS - a Modbus write to registers 0...500.
A program set to start by input IN1 starts on a rising edge of IN1 while it is stopped.</p>
)html";
// ---- end of: How the controller executes a program ----------------------

struct PageTexts {
  // Value of the lang attribute of the html element.
  std::string_view lang;
  // Used twice, as the document title and as the h1 heading. Both are inserted without escaping,
  // so any markup character in it would be read as HTML.
  std::string_view title;
  // Paragraph placed under the h1 heading, before the navigation line.
  std::string_view lead;
  // Link text for #podstawy in the navigation line only. The heading of that section comes from
  // intro, not from here.
  std::string_view basics;
  // Serves both as the navigation link text for #komendy and as the h2 heading of the command
  // section.
  std::string_view commands;
  // Serves both as the navigation link text for #rejestry and as the h2 heading of the register
  // section.
  std::string_view registers;
  // Bold label written before every example table, for commands and registers alike.
  std::string_view example;
  // Labels of the first column of each register's table. Range and values are alternatives: values
  // is used when the entry lists values, range otherwise.
  std::string_view parameter;
  std::string_view access;
  // Access cell for entries whose readOnly flag is set; readWrite fills the cell for all others.
  std::string_view readOnly;
  std::string_view readWrite;
  std::string_view range;
  std::string_view values;
  // Raw HTML, either kHtmlIntro or kHtmlIntroEn, appended right after the navigation line with no
  // escaping.
  std::string_view intro;
};

// Both text sets are function-local statics, built on the first call and returned by reference.
// Their views point at string literals and the intro constants, so they stay valid for the whole
// run. Every language other than English falls back to the Polish texts.
const PageTexts& Texts(Language lang) {
  static const PageTexts pl{"pl",
                            "Język ZML - spis komend i rejestrów",
                            "Spis poleceń i rejestrów języka ZML z przykładami, do pisania programów ruchu.",
                            "Podstawy języka",
                            "Komendy",
                            "Rejestry",
                            "PRZYKŁAD:",
                            "Parametr",
                            "Dostęp",
                            "odczyt",
                            "zapis/odczyt",
                            "Zakres",
                            "Wartości",
                            kHtmlIntro};
  static const PageTexts en{
      "en",
      "The ZML language - commands and registers",
      "The commands and registers of the ZML language with examples, for writing motion programs.",
      "Language basics",
      "Commands",
      "Registers",
      "EXAMPLE:",
      "Parameter",
      "Access",
      "read",
      "write/read",
      "Range",
      "Values",
      kHtmlIntroEn};
  return lang == Language::English ? en : pl;
}

}  // namespace

// Pointers to every command help entry, in the order CommandHelpEntries() yields them. The page
// lists commands in that same order, with nothing filtered out.
std::vector<const CommandHelpEntry*> DocumentCommandEntries() {
  std::vector<const CommandHelpEntry*> out;
  for (const auto& entry : CommandHelpEntries()) out.push_back(&entry);
  return out;
}

// Register entries are ordered by kRegisters, not by the help table, and are also filtered by it.
// A register without a help entry is skipped, and a help entry whose key names no register in
// kRegisters never appears. For example, with kRegisters A, B, C and help entries for C and A, the
// result is A then C.
std::vector<const RegisterHelpEntry*> DocumentRegisterEntries() {
  const auto& entries = RegisterHelpEntries();
  std::vector<const RegisterHelpEntry*> out;
  for (const auto& reg : kRegisters) {
    // Linear search of the help table for each register. If two help entries share a key, only the
    // first one is found.
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const RegisterHelpEntry& e) { return e.key == reg.name; });
    if (it != entries.end()) out.push_back(&*it);
  }
  return out;
}

// Builds the whole page in one pass: the head with inline style, the title and lead, a navigation
// line, the basics section, one h3 per command, one h3 per register, then the execution rules.
// Fixed labels come from Texts(lang) and per-entry texts from In(lang). Text taken from entries is
// escaped, while the labels, intro and execution sections go in as written. All heading ids are
// fixed strings or entry keys, so they are the same for every language.
std::string RenderLanguageHelpHtml(Language lang) {
  const PageTexts& t = Texts(lang);
  std::string out;
  // The lang attribute follows the chosen texts, so the English page is marked en and every other
  // language pl.
  out += "<!DOCTYPE html>\n<html lang=\"" + std::string(t.lang) + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<title>" + std::string(t.title) + "</title>\n";
  // The class table.ex styles the example tables, the register tables and the tables inside the
  // intro HTML alike.
  out +=
      "<style>\nbody { font-family: sans-serif; }\ncode { font-family: monospace; }\n"
      "table.ex td { padding: 1px 12px 1px 0; vertical-align: top; }\n</style>\n</head>\n<body>\n";
  out += "<h1>" + std::string(t.title) + "</h1>\n";
  out += "<p>" + std::string(t.lead) + "</p>\n";
  // The navigation line links the basics, command and register sections. Their ids are the same
  // Polish words on both pages and match the id in the intro text and the two h2 headings written
  // below.
  out += "<p><a href=\"#podstawy\">" + std::string(t.basics) + "</a> | <a href=\"#komendy\">" +
         std::string(t.commands) + "</a> | <a href=\"#rejestry\">" + std::string(t.registers) + "</a></p>\n";
  // The intro carries its own h2 with id podstawy, so no heading is written for it here.
  out += t.intro;

  out += "<h2 id=\"komendy\">" + std::string(t.commands) + "</h2>\n";
  for (const CommandHelpEntry* entry : DocumentCommandEntries()) {
    std::string title;
    // Joins all keys of an entry with a comma and a space. For example, keys X and Y give the
    // heading "X, Y".
    for (auto key : entry->keys) {
      if (!title.empty()) title += ", ";
      title += key;
    }
    // The anchor uses only the first key, so front() needs at least one key. The key goes into the
    // id unescaped, while the visible heading is escaped. A first key SET gives the anchor
    // cmd-SET.
    out += "<h3 id=\"cmd-" + std::string(entry->keys.front()) + "\">" + Escaped(title) + "</h3>\n<p>";
    // The description lines are separate strings joined by line breaks inside one paragraph. No
    // break comes before the first line, so an empty description gives an empty paragraph.
    for (std::size_t i = 0; i < entry->description.size(); ++i) {
      if (i) out += "<br>\n";
      AppendHtmlEscaped(out, entry->description[i].In(lang));
    }
    // Every command gets the example label and table, even one with no examples.
    out += "</p>\n<p><b>" + std::string(t.example) + "</b></p>\n";
    AppendHtmlExamples(out, entry->examples, lang);
    // The tip paragraph appears only when the entry has one. Emptiness is tested on the entry
    // itself, before any language is chosen.
    if (!entry->tip.empty()) out += "<p>" + Escaped(entry->tip.In(lang)) + "</p>\n";
  }

  // The register section follows the last command entry.
  out += "<h2 id=\"rejestry\">" + std::string(t.registers) + "</h2>\n";
  for (const RegisterHelpEntry* entry : DocumentRegisterEntries()) {
    // Register anchors are reg- followed by the key, built like the command anchors: the id is
    // unescaped and the heading text is escaped.
    out += "<h3 id=\"reg-" + std::string(entry->key) + "\">" + Escaped(entry->key) + "</h3>\n<p>";
    AppendHtmlEscaped(out, entry->description.In(lang));
    // Every register table starts with the parameter row and the access row. The access row shows
    // one of two fixed words, chosen by the entry's readOnly flag.
    out += "</p>\n<table class=\"ex\">\n<tr><td>" + std::string(t.parameter) + "</td><td>" +
           Escaped(entry->parameter.In(lang)) + "</td></tr>\n<tr><td>" + std::string(t.access) + "</td><td>" +
           std::string(entry->readOnly ? t.readOnly : t.readWrite) + "</td></tr>\n";
    // A register shows either a range row or a values row, never both. A non-empty values list
    // hides range, whatever range holds.
    if (entry->values.empty()) {
      out += "<tr><td>" + std::string(t.range) + "</td><td>" + Escaped(entry->range.In(lang)) + "</td></tr>\n";
    } else {
      out += "<tr><td>" + std::string(t.values) + "</td><td>";
      // Values are joined with line breaks inside the one cell. For example, three values give two
      // br separators.
      for (std::size_t i = 0; i < entry->values.size(); ++i) {
        if (i) out += "<br>";
        AppendHtmlEscaped(out, entry->values[i].In(lang));
      }
      out += "</td></tr>\n";
    }
    // As with commands, the example label and table follow even when the register lists no
    // examples.
    out += "</table>\n<p><b>" + std::string(t.example) + "</b></p>\n";
    AppendHtmlExamples(out, entry->examples, lang);
  }
  // The execution rules come last, after all entries. They are chosen directly by lang rather than
  // through PageTexts, with the same fallback: any language other than English gets the Polish
  // text.
  out += lang == Language::English ? kHtmlExecutionEn : kHtmlExecution;
  out += "</body>\n</html>\n";
  return out;
}

bool LanguageHelpHasAnchor(std::string_view anchor) {
  // An empty anchor is answered at once, without rendering the page.
  if (anchor.empty()) return false;
  // Only the Polish page is rendered, once on the first call with a non-empty anchor, and then
  // kept. Its ids match the English page. The check is a plain substring search for id="anchor",
  // so "reg-VMAX" is true only when VMAX has a help entry that kRegisters lets through.
  static const std::string page = RenderLanguageHelpHtml(Language::Polish);
  return page.find("id=\"" + std::string(anchor) + "\"") != std::string::npos;
}

}  // namespace ktr
