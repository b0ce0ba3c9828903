// The help table: every command and register of ZML with its texts in both
// languages, and the memo lines built from it.

#include "help/zml_help.h"

#include "util/text_parse.h"

namespace ktr {

namespace {

// Builds the command help table once, in the order that FindCommandHelp and LanguageHelpAnchor
// walk it. Each push_back gives, in aggregate order, the keys, the description lines, the examples
// as code with an explanation, and the tip. Most texts are a Polish string followed by an English
// one, and In(lang) picks between them later. A fifth value, false, appears only in the ELSE
// entry; every other entry leaves that member at its default.
std::vector<CommandHelpEntry> BuildCommandEntries() {
  // Entries are appended in order, and FindCommandHelp returns the first entry whose keys hold the
  // word. A key repeated in a later entry would therefore never be found there.
  std::vector<CommandHelpEntry> e;
  // The example codes are plain text, printed as they stand by AppendExamples. Nothing here checks
  // them against the compiler, so a change to the syntax of ZML must be copied into these strings
  // by hand.
  e.push_back({{"SET"},
               {{"Przypisanie wartości do wyjścia, rejestru sterownika, zmiennej lub rejestru Modbus.",
                 "Assigns a value to an output, a controller register, a variable or a Modbus register."},
                {"Po znaku = stoi jeden argument albo jedno działanie (np. +, -, *, /, sqrt, max).",
                 "After = stands one argument or one operation (e.g. +, -, *, /, sqrt, max)."}},
               {{"SET OUT1 = 1", {"włączenie wyjścia 1", "switch output 1 on"}},
                {"SET $I10 = 100", {"wpisanie 100 do rejestru Modbus $I10", "write 100 into Modbus register $I10"}},
                {"SET LICZNIK = 0",
                 {"utworzenie zmiennej LICZNIK o wartości 0", "create the variable LICZNIK with the value 0"}},
                {"SET LICZNIK = LICZNIK + 1",
                 {"zwiększenie zmiennej LICZNIK o 1 (działanie oddzielone spacjami)",
                  "increase the variable LICZNIK by 1 (operation separated by spaces)"}},
                {"SET $R2 = sqrt($R4)", {"pierwiastek kwadratowy rejestru $R4", "square root of Modbus register $R4"}},
                {"SET $R1 = max($R2, $R3)",
                 {"większa z wartości rejestrów $R2 i $R3", "the greater of Modbus registers $R2 and $R3"}}},
               {}});
  // The examples of one entry form a small program shown line by line. AppendExamples keeps their
  // order, so IF, SET, ELSE, SET and ENDIF appear in the memo in exactly this sequence, each with
  // its own explanation.
  e.push_back({{"IF"},
               {{"Instrukcja warunkowa: linie do ELSE lub ENDIF wykonują się tylko, gdy warunek jest spełniony.",
                 "Condition: the lines up to ELSE or ENDIF run only when the condition holds."},
                {"Warunek: argument, porównanie (<, =, >, >=, <=, !=), argument; blok zamyka ENDIF.",
                 "Condition: argument, comparison (<, =, >, >=, <=, !=), argument; ENDIF closes the block."}},
               {{"IF $I20 > 500",
                 {"jeśli rejestr Modbus $I20 jest większy od 500", "if Modbus register $I20 is greater than 500"}},
                {"SET OUT1 = 1", {"to włącz wyjście 1", "then switch output 1 on"}},
                {"ELSE", {"w przeciwnym razie", "otherwise"}},
                {"SET OUT1 = 0", {"wyłącz wyjście 1", "switch output 1 off"}},
                {"ENDIF", {"koniec instrukcji IF", "end of the IF statement"}}},
               {}});
  // This is the only command entry that passes the fifth aggregate value. FindCommandHelp skips
  // any entry whose inMemo is false, while LanguageHelpAnchor does not look at inMemo at all.
  e.push_back({{"ELSE"},
               {{"Druga gałąź instrukcji IF: linie do ENDIF wykonują się, gdy warunek IF nie jest spełniony.",
                 "Alternative branch of IF: the lines up to ENDIF run when the condition of IF does not hold."}},
               {{"IF IN1 = 1", {"jeśli wejście 1 jest w stanie wysokim", "if input 1 is high"}},
                {"VABS 100", {"ruch z prędkością 100", "move at velocity 100"}},
                {"ELSE", {"w przeciwnym razie", "otherwise"}},
                {"BRAKE", {"hamowanie do prędkości 0", "brake to velocity 0"}},
                {"ENDIF", {"koniec instrukcji IF", "end of IF"}}},
               {},
               false});
  // The condition syntax described here (argument, comparison, argument) is the one the IF and
  // WHILE entries also describe. A change to how conditions are written therefore touches three
  // descriptions.
  e.push_back({{"WAIT"},
               {{"Oczekiwanie, aż warunek zostanie spełniony; program nie przechodzi do następnej linii.",
                 "Waits until the condition holds; the program does not go on to the next line before."},
                {"Warunek jak w IF: argument, porównanie (<, =, >, >=, <=, !=), argument.",
                 "Condition as in IF: argument, comparison (<, =, >, >=, <=, !=), argument."}},
               {{"WAIT IN1 = 1", {"czekaj na stan wysoki wejścia 1", "wait for input 1 to go high"}},
                {"WAIT $I20 >= 100",
                 {"czekaj, aż rejestr Modbus $I20 osiągnie 100", "wait until Modbus register $I20 reaches 100"}}},
               {}});
  // Matching is exact and case-sensitive, so "end" finds nothing. CommandHelp trims blanks around
  // the word before the lookup; FindCommandHelp itself does not trim.
  e.push_back({{"END"},
               {{"Koniec programu; sterownik wyłącza napęd i wyjścia.",
                 "End of the program; the controller switches the drive and the outputs off."}},
               {{"SET OUT1 = 1", {"włączenie wyjścia 1", "switch output 1 on"}},
                {"END", {"zakończenie programu", "end of the program"}}},
               {}});
  e.push_back({{"PROGRESET"},
               {{"Ponowne uruchomienie programu od pierwszej linii; wartości zmiennych zostają zachowane.",
                 "Starts the program again from its first line; the variables keep their values."}},
               {{"DELAY 1", {"odczekanie 1 s", "wait 1 s"}},
                {"PROGRESET", {"powrót na początek programu", "back to the start of the program"}}},
               {}});
  e.push_back({{"ENDIF"},
               {{"Koniec instrukcji warunkowej IF (IF ... ELSE ... ENDIF).",
                 "End of the IF statement (IF ... ELSE ... ENDIF)."}},
               {{"IF IN2 = 1", {"jeśli wejście 2 jest w stanie wysokim", "if input 2 is high"}},
                {"SET OUT2 = 1", {"włącz wyjście 2", "switch output 2 on"}},
                {"ENDIF", {"koniec instrukcji IF", "end of IF"}}},
               {}});
  // Two keys share one entry. FindCommandHelp returns it for either word, but LanguageHelpAnchor
  // always builds the anchor from the first key, so ENDWHILE gives "cmd-WHILE".
  e.push_back(
      {{"WHILE", "ENDWHILE"},
       {{"Pętla: linie między WHILE a ENDWHILE powtarzają się, dopóki warunek jest spełniony.",
         "Loop: the lines between WHILE and ENDWHILE repeat as long as the condition holds."},
        {"Warunek jak w IF; ENDWHILE wraca do WHILE, a po niespełnieniu warunku program idzie dalej.",
         "Condition as in IF; ENDWHILE goes back to WHILE, and once the condition fails the program goes on."}},
       {{"SET $I1 = 0", {"wyzerowanie licznika w rejestrze Modbus $I1", "clear the counter in Modbus register $I1"}},
        {"WHILE $I1 < 10", {"powtarzaj, dopóki $I1 jest mniejszy od 10", "repeat while $I1 is less than 10"}},
        {"SET $I1 = $I1 + 1", {"zwiększenie licznika o 1", "increase the counter by 1"}},
        {"ENDWHILE", {"koniec pętli", "end of the loop"}}},
       {}});
  // Three keys share one entry, so CASE and ENDSWITCH also give the anchor "cmd-SWITCH". Its
  // description, explanations and tip are given as one string each rather than a Polish and
  // English pair, so what either language shows depends on the text type's In. It is the only
  // command entry with a non-empty tip, so only its memo ends with a tip line.
  e.push_back({{"SWITCH", "CASE", "ENDSWITCH"},
               {{"Selection on a value: SWITCH takes one argument, every CASE one value to compare with."},
                {"The lines after the matching CASE run up to the next CASE; ENDSWITCH ends the selection."}},
               {{"SWITCH $I5", {"select on Modbus register $I5"}},
                {"CASE 1", {"when $I5 equals 1"}},
                {"SET OUT1 = 1", {"switch output 1 on"}},
                {"CASE 2", {"when $I5 equals 2"}},
                {"SET OUT2 = 1", {"switch output 2 on"}},
                {"ENDSWITCH", {"end of the selection"}}},
               {"TIPS: Function SWITCH cannot be nested"}});
  // The DELAY examples use an integer, a number with a decimal point and a Modbus register. These
  // are the three kinds of operand the vocabulary gives separate type bytes (kTypeInteger,
  // kTypeFraction, kTypeModbusReal).
  e.push_back(
      {{"DELAY"},
       {{"Opóźnienie: wstrzymanie programu na podany czas w sekundach.",
         "Delay: pauses the program for the given time in seconds."},
        {"Część ułamkową oddziela się kropką (0.5, nie 0,5).",
         "The fraction is written after a point (0.5, not 0,5)."}},
       {{"DELAY 0.1", {"odczekanie 100 ms", "wait 100 ms"}},
        {"DELAY 2", {"odczekanie 2 s", "wait 2 s"}},
        {"DELAY $R10",
         {"odczekanie czasu zapisanego w rejestrze Modbus $R10", "wait the time held in Modbus register $R10"}}},
       {}});
  // The label example ends with a colon on a line of its own. That rule lives only in the help
  // text; this table does not enforce it.
  e.push_back(
      {{"JUMP"},
       {{"Skok do etykiety (nazwa zakończona dwukropkiem, w osobnej linii).",
         "Jumps to a label (a name ending with a colon, on a line of its own)."},
        {"RETURN wraca do linii następującej po ostatnim JUMP.", "RETURN comes back to the line after the last JUMP."}},
       {{"MAIN:", {"etykieta MAIN", "the label MAIN"}},
        {"SET OUT1 = 1", {"włączenie wyjścia 1", "switch output 1 on"}},
        {"DELAY 0.5", {"odczekanie 0,5 s", "wait 0.5 s"}},
        {"JUMP MAIN", {"skok do etykiety MAIN", "jump to the label MAIN"}}},
       {}});
  // STOP and BRAKE are separate keywords with their own opcodes (kOpStop, kOpBrake) and separate
  // entries. Their texts differ only in whether a braking ramp is used.
  e.push_back({{"STOP"},
               {{"Natychmiastowe zatrzymanie napędu, bez rampy hamowania.",
                 "Stops the drive at once, without a braking ramp."}},
               {{"VABS 100", {"ruch z prędkością 100", "move at velocity 100"}},
                {"WAIT IN1 = 1", {"czekaj na wejście 1", "wait for input 1"}},
                {"STOP", {"zatrzymanie bez rampy", "stop without a ramp"}}},
               {}});
  e.push_back({{"BRAKE"},
               {{"Zatrzymanie napędu przez zadanie prędkości 0.", "Stops the drive by setting velocity 0."}},
               {{"VABS 100", {"ruch z prędkością 100", "move at velocity 100"}},
                {"WAIT IN2 = 1", {"czekaj na wejście 2", "wait for input 2"}},
                {"BRAKE", {"hamowanie do prędkości 0", "brake to velocity 0"}}},
               {}});
  // One sentence runs across two description lines. CommandHelpLines prints each line in turn, so
  // the split shows in the memo exactly as it is written here.
  e.push_back(
      {{"HOME"},
       {{"Bazowanie z podaną prędkością: prędkość dodatnia - w stronę wyłącznika krańcowego R,",
         "Homing at the given velocity: a positive velocity towards limit switch R,"},
        {"ujemna - w stronę wyłącznika krańcowego L.", "a negative one towards limit switch L."}},
       {{"HOME 50", {"bazowanie z prędkością 50 w stronę wyłącznika R", "homing at velocity 50 towards switch R"}},
        {"HOME -50", {"bazowanie z prędkością 50 w stronę wyłącznika L", "homing at velocity 50 towards switch L"}}},
       {}});
  // The rule that the argument may not begin with M is repeated in the VABS, VREL, PABS and PREL
  // entries. It lives only in these texts, so changing it means editing all four.
  e.push_back({{"VABS"},
               {{"Zadanie prędkości bezwzględnej (ruch z podaną prędkością, znak wyznacza kierunek).",
                 "Sets an absolute velocity (motion at the given velocity; the sign gives the direction)."},
                {"Argument nie może zaczynać się literą M.", "The argument may not begin with the letter M."}},
               {{"VABS 100", {"ruch z prędkością 100", "move at velocity 100"}},
                {"VABS -100", {"ruch w przeciwną stronę z prędkością 100", "move the other way at velocity 100"}},
                {"VABS $R4", {"prędkość z rejestru Modbus $R4", "velocity from Modbus register $R4"}}},
               {}});
  e.push_back({{"VREL"},
               {{"Zmiana bieżącej prędkości o podaną wartość.", "Changes the current velocity by the given value."},
                {"Argument nie może zaczynać się literą M.", "The argument may not begin with the letter M."}},
               {{"VREL 10", {"zwiększenie prędkości o 10", "increase the velocity by 10"}},
                {"VREL -10", {"zmniejszenie prędkości o 10", "decrease the velocity by 10"}}},
               {}});
  e.push_back(
      {{"PABS"},
       {{"Ruch do pozycji bezwzględnej.", "Moves to an absolute position."},
        {"Argument nie może zaczynać się literą M.", "The argument may not begin with the letter M."}},
       {{"PABS 100", {"ruch do pozycji 100", "move to position 100"}},
        {"PABS 0", {"powrót do pozycji 0", "back to position 0"}},
        {"PABS $R6",
         {"ruch do pozycji zapisanej w rejestrze Modbus $R6", "move to the position held in Modbus register $R6"}}},
       {}});
  e.push_back({{"PREL"},
               {{"Ruch o podaną odległość względem bieżącej pozycji.",
                 "Moves by the given distance from the current position."},
                {"Argument nie może zaczynać się literą M.", "The argument may not begin with the letter M."}},
               {{"PREL 10", {"ruch o 10 w stronę dodatnią", "move by 10 in the positive direction"}},
                {"PREL -2.5", {"ruch o 2.5 w stronę ujemną", "move by 2.5 in the negative direction"}}},
               {}});
  e.push_back(
      {{"WAITPOS"},
       {{"Oczekiwanie, aż napęd osiągnie pozycję zadaną.", "Waits until the drive reaches its target position."}},
       {{"PABS 200", {"ruch do pozycji 200", "move to position 200"}},
        {"WAITPOS", {"czekaj na osiągnięcie pozycji", "wait until the position is reached"}},
        {"SET OUT1 = 1",
         {"włączenie wyjścia 1 po dojściu do pozycji", "switch output 1 on once the position is reached"}}},
       {}});
  // The INT_ and HARDINT_ label forms named here are kSoftInterruptPrefix and kHardInterruptPrefix
  // of the vocabulary, each followed by an interrupt source name.
  e.push_back({{"RETURN"},
               {{"Powrót do linii następującej po ostatnim JUMP (koniec podprogramu lub obsługi przerwania INT_).",
                 "Returns to the line after the last JUMP (end of a subroutine or of an INT_ interrupt handler)."},
                {"Obsługa przerwania HARDINT_ nie może kończyć się przez RETURN, tylko przez JUMP.",
                 "A HARDINT_ interrupt handler may not end with RETURN, only with JUMP."}},
               {{"JUMP MIGAJ", {"wywołanie podprogramu MIGAJ", "call the subroutine MIGAJ"}},
                {"END", {"koniec programu głównego", "end of the main program"}},
                {"MIGAJ:", {"etykieta podprogramu", "label of the subroutine"}},
                {"PULSE(OUT2, 1)", {"impuls na wyjściu 2", "pulse on output 2"}},
                {"RETURN", {"powrót do linii po JUMP", "back to the line after JUMP"}}},
               {}});
  // PULSE, MEM_COPY and MEM_SET show their arguments in parentheses separated by commas, unlike
  // the space-separated commands above.
  e.push_back(
      {{"PULSE"},
       {{"Odwrócenie stanu wyjścia po podanym czasie.", "Inverts an output after the given time."},
        {"Pierwszy argument to wyjście OUTn, drugi to czas (liczba, rejestr lub zmienna).",
         "The first argument is the output OUTn, the second the time (a number, register or variable)."}},
       {{"PULSE(OUT2, 3)", {"odwrócenie stanu wyjścia 2 po czasie 3", "invert output 2 after the time 3"}},
        {"PULSE(OUT1, 0.5)", {"odwrócenie stanu wyjścia 1 po czasie 0.5", "invert output 1 after the time 0.5"}},
        {"PULSE(OUT2, $R20)",
         {"odwrócenie stanu wyjścia 2 po czasie z rejestru Modbus $R20",
          "invert output 2 after the time in Modbus register $R20"}}},
       {}});
  // Arguments are destination, source and count. For example, MEM_COPY(0, 500, 10) copies
  // registers 500 to 509 onto 0 to 9.
  e.push_back(
      {{"MEM_COPY"},
       {{"Kopiowanie pamięci użytkownika Modbus (rejestry 0...998): adres docelowy, adres źródłowy, liczba rejestrów.",
         "Copies Modbus user memory (registers 0...998): destination address, source address, number of registers."},
        {"Argumenty są liczbami całkowitymi lub rejestrami.", "The arguments are integers or registers."}},
       {{"MEM_COPY(0, 500, 10)",
         {"skopiowanie 10 rejestrów od adresu 500 pod adres 0", "copy 10 registers from address 500 to address 0"}},
        {"MEM_COPY(900, 0, 50)",
         {"skopiowanie 50 rejestrów od adresu 0 pod adres 900", "copy 50 registers from address 0 to address 900"}}},
       {}});
  e.push_back(
      {{"MEM_SET"},
       {{"Wypełnienie pamięci użytkownika Modbus (rejestry 0...998): adres początkowy, wartość, liczba rejestrów.",
         "Fills Modbus user memory (registers 0...998): start address, value, number of registers."},
        {"Argumenty są liczbami całkowitymi lub rejestrami.", "The arguments are integers or registers."}},
       {{"MEM_SET(200, 0, 64)", {"wyzerowanie 64 rejestrów od adresu 200", "clear 64 registers from address 200"}},
        {"MEM_SET(900, 7, 10)",
         {"wpisanie 7 do 10 rejestrów od adresu 900", "write 7 into 10 registers from address 900"}}},
       {}});
  // The table is returned by value; CommandHelpEntries keeps the only lasting copy in a static.
  return e;
}

// Builds the register help table. Aggregate order is key, description, parameter, readOnly, range,
// values, examples, then an optional trailing value. Every name of kRegisters has exactly one
// entry here, and each readOnly flag equals that register's readOnly in kRegisters. The two tables
// are kept in step by hand, so a change to one needs the same change in the other.
std::vector<RegisterHelpEntry> BuildRegisterEntries() {
  std::vector<RegisterHelpEntry> r;
  // OUT has values and an empty range. RegisterHelpLines prints a VALUES block whenever values is
  // non-empty and then never looks at range.
  r.push_back(
      {"OUT",
       {"Jedno wyjście cyfrowe sterownika; numer wyjścia pisze się po nazwie.",
        "One digital output of the controller; the output number is written after the name."},
       {"OUT1...OUTX"},
       false,
       {},
       {{"0 (OFF) - wyjście wyłączone", "0 (OFF) - output off"}, {"1 (ON) - wyjście włączone", "1 (ON) - output on"}},
       {{"SET OUT1 = 1", {"włączenie wyjścia 1", "switch output 1 on"}},
        {"SET OUT2 = OFF", {"wyłączenie wyjścia 2", "switch output 2 off"}}}});
  // OUTPUTS has a range and no values, so its memo shows "RANGE: 0...65535". The parameter "---"
  // is a one-string text printed right after the PARAMETER prefix.
  r.push_back({"OUTPUTS",
               {"Wszystkie wyjścia cyfrowe naraz, jako maska bitowa.", "All digital outputs at once, as a bit mask."},
               {"---"},
               false,
               {"0...65535"},
               {},
               {{"SET OUTPUTS = 0", {"wyłączenie wszystkich wyjść", "switch all outputs off"}},
                {"SET $I0 = OUTPUTS",
                 {"zapis stanu wszystkich wyjść do rejestru Modbus $I0",
                  "store the state of all outputs in Modbus register $I0"}}}});
  r.push_back(
      {"IN",
       {"Jedno wejście cyfrowe sterownika; numer wejścia pisze się po nazwie.",
        "One digital input of the controller; the input number is written after the name."},
       {"IN1...INX"},
       true,
       {},
       {{"0 - stan niski", "0 - low"}, {"1 - stan wysoki", "1 - high"}},
       {{"WAIT IN1 = 1", {"czekaj na stan wysoki wejścia 1", "wait for input 1 to go high"}},
        {"SET OUT1 = IN2", {"przepisanie stanu wejścia 2 na wyjście 1", "copy the state of input 2 to output 1"}}}});
  r.push_back({"INPUTS",
               {"Wszystkie wejścia cyfrowe naraz, jako maska bitowa.", "All digital inputs at once, as a bit mask."},
               {"---"},
               true,
               {"0...65535"},
               {},
               {{"SET $I0 = INPUTS",
                 {"zapis stanu wszystkich wejść do rejestru Modbus $I0",
                  "store the state of all inputs in Modbus register $I0"}}}});
  // A bare numeric range is given as one string, a worded range such as this one as a Polish and
  // English pair.
  r.push_back(
      {"AIN",
       {"Wejście analogowe; wartość przeskalowana według konfiguracji wejścia analogowego.",
        "Analog input; the value scaled by the analog input configuration."},
       {"AIN1...AINX"},
       true,
       {"według skalowania w konfiguracji wejścia analogowego", "as scaled by the analog input configuration"},
       {},
       {{"SET $R0 = AIN1",
         {"zapis wartości wejścia analogowego 1 do rejestru Modbus $R0",
          "store the value of analog input 1 in Modbus register $R0"}},
        {"WAIT AIN1 > 5.5",
         {"czekaj, aż wartość wejścia analogowego przekroczy 5.5", "wait until the analog input exceeds 5.5"}}}});
  // MOT is writable (readOnly false), so its ACCESS line reads write/read, even though its values
  // also describe what a read returns.
  r.push_back({"MOT",
               {"Napęd: zapis włącza lub wyłącza napęd, odczyt mówi, czy napęd jest w ruchu.",
                "Drive: writing switches the drive on or off, reading tells whether the drive is moving."},
               {"---"},
               false,
               {},
               {{"zapis 0 - wyłączenie napędu", "write 0 - drive off"},
                {"zapis 1 - włączenie napędu", "write 1 - drive on"},
                {"odczyt 0 - napęd w spoczynku", "read 0 - drive at rest"},
                {"odczyt 1 - napęd w ruchu", "read 1 - drive moving"}},
               {{"SET MOT = 1", {"włączenie napędu", "switch the drive on"}},
                {"WAIT MOT = 0", {"czekaj, aż napęd się zatrzyma", "wait until the drive stops"}}}});
  // The numbers 0 to 10 match the M_ named constants of kNamedConstants, from M_OFF "0" to
  // M_POS_LIM_R "10". If either list changes, the other goes out of step.
  r.push_back(
      {"STATUS",
       {"Stan napędu; wartościom odpowiadają stałe M_...", "Drive state; the M_... constants stand for its values."},
       {"---"},
       true,
       {},
       {{"0 - M_OFF - napęd wyłączony", "0 - M_OFF - drive off"},
        {"1 - M_ON - napęd włączony", "1 - M_ON - drive on"},
        {"2 - M_SPEED - tryb prędkościowy", "2 - M_SPEED - velocity mode"},
        {"3 - M_POS_SEARCH - ruch do pozycji", "3 - M_POS_SEARCH - moving to a position"},
        {"4 - M_POS_OK - pozycja osiągnięta", "4 - M_POS_OK - position reached"},
        {"5 - M_POS_ERROR - błąd pozycji", "5 - M_POS_ERROR - position error"},
        {"6 - M_HOMING - bazowanie", "6 - M_HOMING - homing"},
        {"7 - M_FAULT - awaria", "7 - M_FAULT - fault"},
        {"8 - M_POS_CORRECTION - korekcja pozycji", "8 - M_POS_CORRECTION - position correction"},
        {"9 - M_POS_LIM_L - osiągnięta lewa pozycja graniczna", "9 - M_POS_LIM_L - left limit position reached"},
        {"10 - M_POS_LIM_R - osiągnięta prawa pozycja graniczna", "10 - M_POS_LIM_R - right limit position reached"}},
       {{"WAIT STATUS = M_POS_OK", {"czekaj na osiągnięcie pozycji", "wait until the position is reached"}},
        {"SET $I2 = STATUS",
         {"zapis stanu napędu do rejestru Modbus $I2", "store the drive state in Modbus register $I2"}}}});
  r.push_back({"VMAX",
               {"Prędkość maksymalna w trybie pozycjonowania (ruchy PABS i PREL).",
                "Maximum velocity in positioning (PABS and PREL moves)."},
               {"---"},
               false,
               {"prędkość w jednostkach osi na sekundę [j/s]", "velocity in axis units per second [u/s]"},
               {},
               {{"SET VMAX = 200", {"prędkość maksymalna 200 j/s", "maximum velocity 200 u/s"}},
                {"PABS 1000", {"ruch do pozycji 1000", "move to position 1000"}}}});
  r.push_back(
      {"VACT",
       {"Bieżąca prędkość napędu.", "Current velocity of the drive."},
       {"---"},
       true,
       {"prędkość w jednostkach osi na sekundę [j/s]", "velocity in axis units per second [u/s]"},
       {},
       {{"SET $R8 = VACT",
         {"zapis bieżącej prędkości do rejestru Modbus $R8", "store the current velocity in Modbus register $R8"}},
        {"WAIT VACT >= 100", {"czekaj, aż prędkość osiągnie 100 j/s", "wait until the velocity reaches 100 u/s"}}}});
  r.push_back({"POS",
               {"Bieżąca pozycja napędu; zapis nadpisuje pozycję bez wykonywania ruchu.",
                "Current position of the drive; writing overwrites the position without any motion."},
               {"---"},
               false,
               {"pozycja w jednostkach osi [j]", "position in axis units [u]"},
               {},
               {{"SET POS = 0", {"wyzerowanie pozycji bez ruchu", "clear the position without motion"}},
                {"WAIT POS > 500", {"czekaj, aż pozycja przekroczy 500", "wait until the position exceeds 500"}}}});
  r.push_back({"LIML",
               {"Programowe ograniczenie pozycji po stronie ujemnej.", "Software position limit on the negative side."},
               {"---"},
               false,
               {"pozycja w jednostkach osi [j]", "position in axis units [u]"},
               {},
               {{"SET LIML = -1000", {"ograniczenie ruchu do pozycji -1000", "limit motion to position -1000"}}}});
  r.push_back(
      {"LIMR",
       {"Programowe ograniczenie pozycji po stronie dodatniej.", "Software position limit on the positive side."},
       {"---"},
       false,
       {"pozycja w jednostkach osi [j]", "position in axis units [u]"},
       {},
       {{"SET LIMR = 1000", {"ograniczenie ruchu do pozycji 1000", "limit motion to position 1000"}}}});
  r.push_back({"ACC",
               {"Przyspieszenie (rampa rozpędzania).", "Acceleration (ramp up)."},
               {"---"},
               false,
               {"przyspieszenie w jednostkach osi na sekundę do kwadratu [j/s^2]",
                "acceleration in axis units per second squared [u/s^2]"},
               {},
               {{"SET ACC = 500", {"rozpędzanie 500 j/s^2", "accelerate at 500 u/s^2"}}}});
  r.push_back({"DEC",
               {"Opóźnienie (rampa hamowania).", "Deceleration (ramp down)."},
               {"---"},
               false,
               {"opóźnienie w jednostkach osi na sekundę do kwadratu [j/s^2]",
                "deceleration in axis units per second squared [u/s^2]"},
               {},
               {{"SET DEC = 500", {"hamowanie 500 j/s^2", "decelerate at 500 u/s^2"}}}});
  r.push_back(
      {"ENC",
       {"Licznik impulsów enkodera; zapis ustawia licznik.", "Encoder pulse counter; writing sets the counter."},
       {"---"},
       false,
       {"liczba impulsów enkodera", "number of encoder pulses"},
       {},
       {{"SET ENC = 0", {"wyzerowanie licznika enkodera", "clear the encoder counter"}},
        {"SET $D4 = ENC",
         {"zapis licznika enkodera do rejestru Modbus $D4", "store the encoder counter in Modbus register $D4"}}}});
  r.push_back({"XENC",
               {"Licznik enkodera przeliczony na obroty napędu.", "Encoder counter converted to drive revolutions."},
               {"---"},
               true,
               {"liczba obrotów napędu", "number of drive revolutions"},
               {},
               {{"SET $R12 = XENC",
                 {"zapis położenia z enkodera do rejestru Modbus $R12",
                  "store the encoder position in Modbus register $R12"}}}});
  // TIM, TIMA and TIMB are indexed registers in kRegisters, written with a number after the name,
  // so the parameter text shows the numbered range. Their time bases differ: TIM 1 ms, TIMA 10 ms,
  // TIMB 1 s.
  r.push_back({"TIMA",
               {"Timery TIMA1...TIMA16 o podstawie czasu 10 ms.", "Timers TIMA1...TIMA16 with a 10 ms time base."},
               {"TIMA1...TIMA16"},
               false,
               {"0...999999"},
               {},
               {{"SET TIMA1 = 0", {"wpisanie 0 do timera TIMA1", "write 0 into timer TIMA1"}},
                {"SET $D6 = TIMA1",
                 {"zapis stanu timera TIMA1 do rejestru Modbus $D6", "store timer TIMA1 in Modbus register $D6"}}}});
  r.push_back({"TIMB",
               {"Timery TIMB1...TIMB16 o podstawie czasu 1 s.", "Timers TIMB1...TIMB16 with a 1 s time base."},
               {"TIMB1...TIMB16"},
               false,
               {"0...999999"},
               {},
               {{"SET TIMB2 = 500", {"wpisanie 500 do timera TIMB2", "write 500 into timer TIMB2"}},
                {"SET $D8 = TIMB2",
                 {"zapis stanu timera TIMB2 do rejestru Modbus $D8", "store timer TIMB2 in Modbus register $D8"}}}});
  // The values name the constants OFF, RIS, FALL and RIS_FALL, which kNamedConstants maps to "0"
  // to "3", so SET CFGINT_IN1 = RIS writes 1. The handler label INT_IN1 is INT_ followed by the
  // interrupt source IN1.
  r.push_back({"CFGINT_IN",
               {"Tryb przerwania od wejścia n (obsługa pod etykietą INT_INn: lub HARDINT_INn:).",
                "Interrupt mode of input n (handled under the label INT_INn: or HARDINT_INn:)."},
               {"CFGINT_IN1...CFGINT_INX"},
               false,
               {},
               {{"0 (OFF) - przerwanie wyłączone", "0 (OFF) - interrupt off"},
                {"1 (RIS) - zbocze narastające", "1 (RIS) - rising edge"},
                {"2 (FALL) - zbocze opadające", "2 (FALL) - falling edge"},
                {"3 (RIS_FALL) - oba zbocza", "3 (RIS_FALL) - both edges"}},
               {{"SET CFGINT_IN1 = RIS",
                 {"przerwanie przy zboczu narastającym wejścia 1", "interrupt on the rising edge of input 1"}},
                {"SET CFGINT_IN2 = OFF", {"wyłączenie przerwania od wejścia 2", "switch the interrupt of input 2 off"}},
                {"DELAY 10",
                 {"program pracuje; przerwanie przychodzi też w czasie DELAY",
                  "the program works; the interrupt also comes during DELAY"}},
                {"END", {"koniec programu", "end of the program"}},
                {"INT_IN1:", {"obsługa przerwania od wejścia 1", "handler of the interrupt of input 1"}},
                {"SET OUT1 = 1", {"włączenie wyjścia 1", "switch output 1 on"}},
                {"RETURN", {"powrót do przerwanego miejsca", "back to the interrupted place"}}}});
  // HIGH is "4" among the named constants, so the two values shown are 0 and 4, as for the three
  // tick interrupts.
  r.push_back(
      {"CFGINT_MODBUS",
       {"Przerwanie przy zapisie przez Modbus rejestrów użytkownika 0...500 (obsługa pod etykietą INT_MODBUS:).",
        "Interrupt when user registers 0...500 are written over Modbus (handled under the label INT_MODBUS:)."},
       {"---"},
       false,
       {},
       {{"0 (OFF) - przerwanie wyłączone", "0 (OFF) - interrupt off"},
        {"4 (HIGH) - przerwanie włączone", "4 (HIGH) - interrupt on"}},
       {{"SET CFGINT_MODBUS = HIGH", {"włączenie przerwania od zapisu Modbus", "switch the Modbus write interrupt on"}},
        {"DELAY 10",
         {"program pracuje; przerwanie przychodzi też w czasie DELAY",
          "the program works; the interrupt also comes during DELAY"}},
        {"END", {"koniec programu", "end of the program"}},
        {"INT_MODBUS:", {"obsługa przerwania od zapisu Modbus", "handler of the Modbus write interrupt"}},
        {"SET $I10 = $I10 + 1",
         {"zliczanie zapisów w rejestrze Modbus $I10", "count the writes in Modbus register $I10"}},
        {"RETURN", {"powrót do przerwanego miejsca", "back to the interrupted place"}}}});
  // The example counts follow from the period. DELAY 1 is 1000 ms, and 1000 / 10 gives 100
  // interrupts; the 100 ms tick gives 10, and the 1000 ms tick over DELAY 5 gives 5.
  r.push_back({"CFGINT_TICK",
               {"Przerwanie cykliczne co 10 ms (obsługa pod etykietą INT_TICK:).",
                "Cyclic interrupt every 10 ms (handled under the label INT_TICK:)."},
               {"---"},
               false,
               {},
               {{"0 (OFF) - przerwanie wyłączone", "0 (OFF) - interrupt off"},
                {"4 (HIGH) - przerwanie włączone", "4 (HIGH) - interrupt on"}},
               {{"SET CFGINT_TICK = HIGH", {"włączenie przerwania co 10 ms", "switch the 10 ms interrupt on"}},
                {"DELAY 1", {"przez 1 s przerwanie przychodzi 100 razy", "in 1 s the interrupt comes 100 times"}},
                {"SET CFGINT_TICK = OFF", {"wyłączenie przerwania cyklicznego", "switch the cyclic interrupt off"}},
                {"END", {"koniec programu", "end of the program"}},
                {"INT_TICK:", {"obsługa przerwania co 10 ms", "handler of the 10 ms interrupt"}},
                {"SET $I10 = $I10 + 1",
                 {"zliczanie przerwań w rejestrze Modbus $I10", "count the interrupts in Modbus register $I10"}},
                {"RETURN", {"powrót do przerwanego miejsca", "back to the interrupted place"}}}});
  // Only names are listed. The numbers behind MEM_READ, MEM_SAVE and MEM_RESET come from
  // RetentiveCodes through NamedConstantValue, so the memo stays correct whatever codes are
  // configured.
  r.push_back(
      {"MEM_RETENT_CTRL",
       {"Przeniesienie pamięci użytkownika 500...998 do lub z pamięci nieulotnej.",
        "Moves user memory 500...998 to or from the non-volatile memory."},
       {"---"},
       false,
       {},
       {{"MEM_READ - odczyt pamięci użytkownika z pamięci nieulotnej",
         "MEM_READ - read user memory back from the non-volatile memory"},
        {"MEM_SAVE - zapis pamięci użytkownika do pamięci nieulotnej",
         "MEM_SAVE - save user memory to the non-volatile memory"},
        {"MEM_RESET - wyzerowanie pamięci użytkownika", "MEM_RESET - clear user memory"}},
       {{"SET MEM_RETENT_CTRL = MEM_SAVE",
         {"zapis rejestrów 500...998 do pamięci nieulotnej", "save registers 500...998 to the non-volatile memory"}},
        {"SET MEM_RETENT_CTRL = MEM_READ",
         {"odtworzenie rejestrów 500...998 z pamięci nieulotnej",
          "restore registers 500...998 from the non-volatile memory"}}}});
  // This entry and every later one pass a trailing false; the earlier register entries leave that
  // member at its default.
  r.push_back({"POWER",
               {"Prąd silnika w procentach prądu maksymalnego napędu (prąd ustawiany w konfiguracji).",
                "Motor current, in percent of the drive's maximum current (the current set in the configuration)."},
               {"---"},
               false,
               {"0...100 [%]"},
               {},
               {{"SET POWER = 80", {"prąd silnika 80 %", "motor current 80 %"}},
                {"SET $R14 = POWER",
                 {"zapis prądu silnika do rejestru Modbus $R14", "store the motor current in Modbus register $R14"}}},
               false});
  r.push_back({"POWRED",
               {"Prąd zredukowany w spoczynku w procentach prądu maksymalnego; 0 - bez automatycznej redukcji.",
                "Reduced current at standstill, in percent of the maximum current; 0 - no automatic reduction."},
               {"---"},
               false,
               {"0...100 [%]"},
               {},
               {{"SET POWRED = 30", {"redukcja prądu do 30 % w spoczynku", "reduce the current to 30 % at standstill"}},
                {"SET POWRED = 0", {"bez automatycznej redukcji prądu", "no automatic current reduction"}}},
               false});
  r.push_back({"POSGEN",
               {"Pozycja wytworzona przez generator ruchu (pozycja zadana bieżącego ruchu).",
                "Position produced by the motion generator (the set position of the current move)."},
               {"---"},
               true,
               {"pozycja w jednostkach osi [j]", "position in axis units [u]"},
               {},
               {{"SET $R18 = POSGEN",
                 {"zapis pozycji z generatora do rejestru Modbus $R18",
                  "store the generated position in Modbus register $R18"}}},
               false});
  r.push_back(
      {"XERROR",
       {"Błąd pozycji: różnica między pozycją zadaną a rzeczywistą.",
        "Position error: the difference between the set and the actual position."},
       {"---"},
       true,
       {"pozycja w jednostkach osi [j]", "position in axis units [u]"},
       {},
       {{"SET $R20 = XERROR",
         {"zapis błędu pozycji do rejestru Modbus $R20", "store the position error in Modbus register $R20"}},
        {"WAIT XERROR < 1", {"czekaj, aż błąd pozycji spadnie poniżej 1", "wait until the position error is below 1"}}},
       false});
  r.push_back(
      {"VERROR",
       {"Błąd prędkości: różnica między prędkością zadaną a rzeczywistą.",
        "Velocity error: the difference between the set and the actual velocity."},
       {"---"},
       true,
       {"prędkość w jednostkach osi na sekundę [j/s]", "velocity in axis units per second [u/s]"},
       {},
       {{"SET $R22 = VERROR",
         {"zapis błędu prędkości do rejestru Modbus $R22", "store the velocity error in Modbus register $R22"}}},
       false});
  r.push_back({"CFGINT_TICK_100MS",
               {"Przerwanie cykliczne co 100 ms (obsługa pod etykietą INT_TICK_100MS:).",
                "Cyclic interrupt every 100 ms (handled under the label INT_TICK_100MS:)."},
               {"---"},
               false,
               {},
               {{"0 (OFF) - przerwanie wyłączone", "0 (OFF) - interrupt off"},
                {"4 (HIGH) - przerwanie włączone", "4 (HIGH) - interrupt on"}},
               {{"SET CFGINT_TICK_100MS = HIGH", {"włączenie przerwania co 100 ms", "switch the 100 ms interrupt on"}},
                {"DELAY 1", {"przez 1 s przerwanie przychodzi 10 razy", "in 1 s the interrupt comes 10 times"}},
                {"SET CFGINT_TICK_100MS = OFF", {"wyłączenie przerwania co 100 ms", "switch the 100 ms interrupt off"}},
                {"END", {"koniec programu", "end of the program"}},
                {"INT_TICK_100MS:", {"obsługa przerwania co 100 ms", "handler of the 100 ms interrupt"}},
                {"SET $I10 = $I10 + 1",
                 {"zliczanie przerwań w rejestrze Modbus $I10", "count the interrupts in Modbus register $I10"}},
                {"RETURN", {"powrót do przerwanego miejsca", "back to the interrupted place"}}},
               false});
  r.push_back(
      {"CFGINT_TICK_1000MS",
       {"Przerwanie cykliczne co 1000 ms (obsługa pod etykietą INT_TICK_1000MS:).",
        "Cyclic interrupt every 1000 ms (handled under the label INT_TICK_1000MS:)."},
       {"---"},
       false,
       {},
       {{"0 (OFF) - przerwanie wyłączone", "0 (OFF) - interrupt off"},
        {"4 (HIGH) - przerwanie włączone", "4 (HIGH) - interrupt on"}},
       {{"SET CFGINT_TICK_1000MS = HIGH", {"włączenie przerwania co 1000 ms", "switch the 1000 ms interrupt on"}},
        {"DELAY 5", {"przez 5 s przerwanie przychodzi 5 razy", "in 5 s the interrupt comes 5 times"}},
        {"SET CFGINT_TICK_1000MS = OFF", {"wyłączenie przerwania co 1000 ms", "switch the 1000 ms interrupt off"}},
        {"END", {"koniec programu", "end of the program"}},
        {"INT_TICK_1000MS:", {"obsługa przerwania co 1000 ms", "handler of the 1000 ms interrupt"}},
        {"SET $I10 = $I10 + 1",
         {"zliczanie przerwań w rejestrze Modbus $I10", "count the interrupts in Modbus register $I10"}},
        {"RETURN", {"powrót do przerwanego miejsca", "back to the interrupted place"}}},
       false});
  // Adjacent string literals are joined at compile time, so each language still gets one
  // description string. The n = 0...3 in the text matches the interrupt sources USER_REG0 to
  // USER_REG3.
  r.push_back(
      {"CFGINT_USER_REG",
       {"Przerwanie przy zapisie rejestru użytkownika: CFGINT_USER_REGn (n = 0...3) przechowuje adres rejestru, "
        "którego zapis jest obsługiwany pod etykietą INT_USER_REGn:; 0 wyłącza przerwanie.",
        "Interrupt on a write to a user register: CFGINT_USER_REGn (n = 0...3) holds the register's address, a write "
        "to it is handled under the label INT_USER_REGn:; 0 switches the interrupt off."},
       {"CFGINT_USER_REG0...CFGINT_USER_REG3"},
       false,
       {"0 (wyłączone) lub adres rejestru użytkownika", "0 (off) or the address of a user register"},
       {},
       {{"SET CFGINT_USER_REG1 = 100",
         {"przerwanie INT_USER_REG1 przy zapisie rejestru użytkownika 100",
          "interrupt INT_USER_REG1 when user register 100 is written"}},
        {"DELAY 10",
         {"program pracuje; przerwanie przychodzi też w czasie DELAY",
          "the program works; the interrupt also comes during DELAY"}},
        {"SET CFGINT_USER_REG1 = OFF", {"wyłączenie przerwania", "switch the interrupt off"}},
        {"END", {"koniec programu", "end of the program"}},
        {"INT_USER_REG1:", {"obsługa przerwania od rejestru 100", "handler of the interrupt of user register 100"}},
        {"SET $I10 = $I10 + 1",
         {"zliczanie zapisów w rejestrze Modbus $I10", "count the writes in Modbus register $I10"}},
        {"RETURN", {"powrót do przerwanego miejsca", "back to the interrupted place"}}},
       false});
  // Register keys are unique, so where an entry sits in this table does not change what
  // FindRegisterHelp returns.
  r.push_back({"TIM",
               {"Timery TIM1...TIM16 o podstawie czasu 1 ms.", "Timers TIM1...TIM16 with a 1 ms time base."},
               {"TIM1...TIM16"},
               false,
               {"0...999999"},
               {},
               {{"SET TIM3 = 0", {"wpisanie 0 do timera TIM3", "write 0 into timer TIM3"}},
                {"SET $D10 = TIM3",
                 {"zapis stanu timera TIM3 do rejestru Modbus $D10", "store timer TIM3 in Modbus register $D10"}}},
               false});
  return r;
}

// The memo's fixed words.
struct MemoTexts {
  // Heading line of the examples block.
  std::string_view example;
  // Joined directly to the parameter text, so it carries its own trailing space, as does range.
  std::string_view parameter;
  // Exactly one of readOnly or readWrite appears in each register memo, chosen by the entry's
  // readOnly flag.
  std::string_view readOnly;
  std::string_view readWrite;
  std::string_view range;
  std::string_view values;
};

// Both sets are function-local statics, built on the first call and thread-safe under C++11.
// Language::English gets the English set; every other value gets Polish.
const MemoTexts& Memo(Language lang) {
  static const MemoTexts pl{"PRZYKŁAD:", "PAREMETR: ", "DOSTĘP: odczyt", "DOSTĘP: zapis/odczyt",
                            "ZAKRES: ",  "WARTOŚCI:"};
  static const MemoTexts en{"EXAMPLE:", "PARAMETER: ", "ACCESS: read", "ACCESS: write/read", "RANGE: ", "VALUES:"};
  return lang == Language::English ? en : pl;
}

// Separator line between the blocks of a memo; it holds one space rather than being empty.
constexpr std::string_view kBlankLine = " ";

// Appends the heading, then one line per example in order, formatted as code, two spaces, a dash
// and the explanation. For example, {"SET OUT1 = 1", ...} in English becomes "SET OUT1 = 1  -
// switch output 1 on". The heading is appended even when examples is empty.
void AppendExamples(const std::vector<HelpExample>& examples, Language lang, std::vector<std::string>& lines) {
  lines.emplace_back(Memo(lang).example);
  for (const auto& ex : examples) {
    std::string line(ex.code);
    line += "  - ";
    line += ex.explanation.In(lang);
    lines.push_back(std::move(line));
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so the pointers FindCommandHelp returns
// stay valid for the whole run.
const std::vector<CommandHelpEntry>& CommandHelpEntries() {
  static const std::vector<CommandHelpEntry> entries = BuildCommandEntries();
  return entries;
}

const std::vector<RegisterHelpEntry>& RegisterHelpEntries() {
  static const std::vector<RegisterHelpEntry> entries = BuildRegisterEntries();
  return entries;
}

// A linear walk in table order: entries whose inMemo is false are skipped, keys are compared
// exactly and case-sensitively, and the first hit wins. It returns nullptr when nothing matches,
// including for an empty keyword.
const CommandHelpEntry* FindCommandHelp(std::string_view keyword) {
  for (const auto& entry : CommandHelpEntries())
    if (entry.inMemo)
      for (auto key : entry.keys)
        if (key == keyword) return &entry;
  return nullptr;
}

// The name is compared as given, with no trimming and no index stripped. "OUT3" therefore does not
// find the OUT entry; callers must pass the bare register name.
const RegisterHelpEntry* FindRegisterHelp(std::string_view name) {
  for (const auto& entry : RegisterHelpEntries())
    if (entry.inMemo && entry.key == name) return &entry;
  return nullptr;
}

// Builds the memo as the description lines, a blank line, then the examples block. The tip comes
// last and only when it is non-empty, which among the shown entries is SWITCH alone.
std::vector<std::string> CommandHelpLines(const CommandHelpEntry& entry, Language lang) {
  std::vector<std::string> lines;
  for (const auto& line : entry.description) lines.emplace_back(line.In(lang));
  lines.emplace_back(kBlankLine);
  AppendExamples(entry.examples, lang, lines);
  if (!entry.tip.empty()) lines.emplace_back(entry.tip.In(lang));
  return lines;
}

// Builds the memo as the description, a blank line, the parameter, the access line, then either
// the range or the value list, another blank line and the examples. For STATUS in English this
// gives "Drive state...", " ", "PARAMETER: ---", "ACCESS: read", "VALUES:", eleven value lines, "
// ", "EXAMPLE:" and two example lines.
std::vector<std::string> RegisterHelpLines(const RegisterHelpEntry& entry, Language lang) {
  const MemoTexts& t = Memo(lang);
  std::vector<std::string> lines;
  lines.emplace_back(entry.description.In(lang));
  lines.emplace_back(kBlankLine);
  lines.push_back(std::string(t.parameter) + std::string(entry.parameter.In(lang)));
  lines.emplace_back(entry.readOnly ? t.readOnly : t.readWrite);
  // A non-empty value list replaces the range line entirely, so an entry never shows both.
  if (entry.values.empty()) {
    lines.push_back(std::string(t.range) + std::string(entry.range.In(lang)));
  } else {
    lines.emplace_back(t.values);
    for (const auto& v : entry.values) lines.emplace_back(v.In(lang));
  }
  lines.emplace_back(kBlankLine);
  AppendExamples(entry.examples, lang, lines);
  return lines;
}

// Trims blanks off the word before the lookup. On a hit it appends the memo after whatever lines
// already holds; on a miss it leaves lines untouched.
void CommandHelp(std::string_view text, std::vector<std::string>& lines, Language lang) {
  if (const CommandHelpEntry* entry = FindCommandHelp(TrimBlanks(text))) {
    auto add = CommandHelpLines(*entry, lang);
    lines.insert(lines.end(), add.begin(), add.end());
  }
}

// Unlike CommandHelp, this passes text on untrimmed, so " VACT" finds nothing.
void RegisterHelp(std::string_view text, std::vector<std::string>& lines, Language lang) {
  if (const RegisterHelpEntry* entry = FindRegisterHelp(text)) {
    auto add = RegisterHelpLines(*entry, lang);
    lines.insert(lines.end(), add.begin(), add.end());
  }
}

// Commands are searched before registers, and inMemo is not checked, so an entry that
// FindCommandHelp skips still gets an anchor. A command anchor uses the entry's first key ("CASE"
// gives "cmd-SWITCH"); a register anchor uses its key ("VACT" gives "reg-VACT").
std::string LanguageHelpAnchor(std::string_view word) {
  for (const auto& entry : CommandHelpEntries())
    for (auto key : entry.keys)
      if (key == word) return "cmd-" + std::string(entry.keys.front());
  for (const auto& entry : RegisterHelpEntries())
    if (entry.key == word) return "reg-" + std::string(entry.key);
  // An unknown word gives an empty string rather than an anchor.
  return {};
}

}  // namespace ktr
