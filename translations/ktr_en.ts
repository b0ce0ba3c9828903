<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
    <context>
        <name>TFInfo</name>
        <message>
            <location filename="../src/app/ui/tf_info.ui" line="14" />
            <source>O programie</source>
            <translation>About program</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_info.ui" line="68" />
            <source>kontakt</source>
            <translation>contact</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_info.ui" line="90" />
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>TFMain</name>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="75" />
            <source>USB:</source>
            <translation>USB:</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="109" />
            <source>Podgląd I/O</source>
            <translation>I/O preview</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="119" />
            <location filename="../src/app/ui/tf_main.ui" line="2848" />
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1197" />
            <location filename="../src/app/ui/tf_main.ui" line="2815" />
            <source>Konfiguracja</source>
            <translation>Configuration</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1286" />
            <source>Pozostałe parametry napędu pojawią się tutaj w kolejnej wersji programu.</source>
            <translation>The other drive parameters will appear here in a later version of the program.</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1319" />
            <source>Parametry wejść, RS485 i wejścia analogowego pojawią się tutaj w kolejnej wersji programu.</source>
            <translation>Input, RS485 and analog input parameters will appear here in a later version of the program.</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1350" />
            <source>Program ruchu</source>
            <translation>Motion program</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1368" />
            <source>Tworzenie programów ruchu (RERevir)</source>
            <translation>Creating motion programs (RERevir)</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1378" />
            <source>Aktywacja programu ruchu </source>
            <translation>Motion program activation </translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1399" />
            <source>Nie aktywuj automatycznie programu ruchu</source>
            <translation>Do not activate the motion program automatically</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1409" />
            <source>Aktywuj program ruchu po włączeniu zasilania</source>
            <translation>Activate the motion program at power-on</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1416" />
            <source>Aktywuj program ruchu wejściem IN1 (stanem wysokim)</source>
            <translation>Activate the motion program with input IN1 (high level)</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1426" />
            <source>Zapisz do sterownika</source>
            <translation>Save to controller</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1439" />
            <source>Program z pliku *.voz</source>
            <translation>Program from a *.voz file</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1445" />
            <source>Wysyłanie i odczyt programu pojawią się tutaj w kolejnej wersji programu.</source>
            <translation>Program upload and download will appear here in a later version of the program.</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1461" />
            <source>Stan programu</source>
            <translation>Program state</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2748" />
            <source>Pomoc</source>
            <translation>Help</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2806" />
            <source>Połączenie</source>
            <translation>Connection</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2826" />
            <source>Dodatki</source>
            <translation>Extras</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2834" />
            <source>Opcje</source>
            <translation>Options</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2839" />
            <source>Język</source>
            <translation>Language</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2863" />
            <source>Połącz</source>
            <translation>Connect</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2868" />
            <source>Rozłącz</source>
            <translation>Disconnect</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2873" />
            <source>Ustawienia</source>
            <translation>Settings</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2918" />
            <source>Podgląd  I/O</source>
            <translation>I/O preview</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2926" />
            <source>Podgląd pozycji X/Y</source>
            <translation>X/Y position preview</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2934" />
            <source>Sterowanie manualne (JOG)</source>
            <translation>Manual control (JOG)</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2942" />
            <source>Ustawienia programu</source>
            <translation>Program settings</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2947" />
            <source>Polski</source>
            <translation>Polski</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2955" />
            <source>English</source>
            <translation>English</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2963" />
            <source>KTR310 opis złącza</source>
            <translation>KTR310 connector description</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2971" />
            <source>KTR320 opis złącza</source>
            <translation>KTR320 connector description</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2979" />
            <source>O programie</source>
            <translation>About program</translation>
        </message>
    </context>
    <context>
        <name>ManualPage</name>
        <message>
            <source>Sterowanie manualne</source>
            <translation>Manual control</translation>
        </message>
        <message>
            <source>Stan napędu</source>
            <translation>Drive state</translation>
        </message>
        <message>
            <source>Stan napędu:</source>
            <translation>Drive state:</translation>
        </message>
        <message>
            <source>Prędkość [j/s]</source>
            <translation>Velocity [u/s]</translation>
        </message>
        <message>
            <source>Pozycja [j]</source>
            <translation>Position [u]</translation>
        </message>
        <message>
            <source>Enkoder [j]</source>
            <translation>Encoder [u]</translation>
        </message>
        <message>
            <source>Impulsy:</source>
            <translation>Counts:</translation>
        </message>
        <message>
            <source>AIN1 [V]:</source>
            <translation>AIN1 [V]:</translation>
        </message>
        <message>
            <source>RS485:</source>
            <translation>RS485:</translation>
        </message>
        <message>
            <source>Sterowanie</source>
            <translation>Control</translation>
        </message>
        <message>
            <source>Włączenie napędu (sygnał EN aktywny)</source>
            <translation>Drive on (EN signal active)</translation>
        </message>
        <message>
            <source>Wyłączenie napędu (sygnał EN nieaktywny)</source>
            <translation>Drive off (EN signal inactive)</translation>
        </message>
        <message>
            <source>Reset pozycji</source>
            <translation>Position reset</translation>
        </message>
        <message>
            <source>Reset enkoder</source>
            <translation>Encoder reset</translation>
        </message>
        <message>
            <source>Wejścia i wyjścia</source>
            <translation>Inputs and outputs</translation>
        </message>
        <message>
            <source>Sym.</source>
            <translation>Sim.</translation>
        </message>
        <message>
            <source>Parametry ruchu</source>
            <translation>Motion parameters</translation>
        </message>
        <message>
            <source>Prędkość docelowa [j/s]</source>
            <translation>Target velocity [u/s]</translation>
        </message>
        <message>
            <source>Rozpędzanie [j/s^2]</source>
            <translation>Acceleration [u/s^2]</translation>
        </message>
        <message>
            <source>Hamowanie [j/s^2]</source>
            <translation>Deceleration [u/s^2]</translation>
        </message>
        <message>
            <source>Ustaw</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>Prędkość: 50 [%]</source>
            <translation>Speed: 50 [%]</translation>
        </message>
        <message>
            <source>Zadawanie prędkości / pozycji</source>
            <translation>Velocity / position command</translation>
        </message>
        <message>
            <source>Prędkość absolutna</source>
            <translation>Absolute velocity</translation>
        </message>
        <message>
            <source>Prędkość relatywna</source>
            <translation>Relative velocity</translation>
        </message>
        <message>
            <source>Pozycja absolutna</source>
            <translation>Absolute position</translation>
        </message>
        <message>
            <source>Pozycja relatywna</source>
            <translation>Relative position</translation>
        </message>
        <message>
            <source>Bazowanie</source>
            <translation>Homing</translation>
        </message>
        <message>
            <source>Zadaj</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>Sterowanie manualne zablokowane: program ruchu jest uruchomiony</source>
            <translation>Manual control blocked: the motion program is running</translation>
        </message>
    </context>
    <context>
        <name>UserRegsPage</name>
        <message>
            <source>Rejestry użytkownika</source>
            <translation>User registers</translation>
        </message>
        <message>
            <source>Nazwa</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Adres (0...998)</source>
            <translation>Address (0...998)</translation>
        </message>
        <message>
            <source>Typ</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>Aktualna wartość</source>
            <translation>Current value</translation>
        </message>
        <message>
            <source>Nowa wartość</source>
            <translation>New value</translation>
        </message>
        <message>
            <source>&lt;- Ustaw</source>
            <translation>&lt;- Set</translation>
        </message>
        <message>
            <source>Zapis / odczyt rejestrów (500..998)</source>
            <translation>Save / read registers (500..998)</translation>
        </message>
        <message>
            <source>do/z pamięci nieulotnej.</source>
            <translation>to/from non-volatile memory.</translation>
        </message>
        <message>
            <source>Odczytaj</source>
            <translation>Read</translation>
        </message>
        <message>
            <source>Zapisz</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Resetuj</source>
            <translation>Reset</translation>
        </message>
    </context>
    <context>
        <name>TFSettings</name>
        <message>
            <location filename="../src/app/ui/tf_settings.ui" line="14" />
            <source>Ustawienia programu</source>
            <translation>Program settings</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_settings.ui" line="20" />
            <source>Ilość miejsc dziesiętnych wyświetlanych wartości:</source>
            <translation>Number of decimals of displayed values:</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_settings.ui" line="87" />
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_settings.ui" line="97" />
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TFormCom</name>
        <message>
            <source>Zapytania o stan i polecenia, na które sterownik nie odpowiedział</source>
            <translation>Status polls and commands the controller did not answer</translation>
        </message>
        <message>
            <source>Przy starcie programu połącz się ponownie tak, jak przy ostatnim połączeniu</source>
            <translation>When the program starts, connect again the way it was last connected</translation>
        </message>
        <message>
            <source>Połącz przy starcie</source>
            <translation>Connect at start</translation>
        </message>
        <message>
            <source>Otwórz nagranie…</source>
            <translation>Open recording…</translation>
        </message>
        <message>
            <source>Pokaż nagranie łącza (Połączenie → Nagrywaj, ktr --record) jako listę komunikatów</source>
            <translation>Show a line recording (Connection → Record, ktr --record) as a list of messages</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="14" />
            <source>Ustawienia połączenia </source>
            <translation>Connection settings </translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="20" />
            <source>Typ połączenia</source>
            <translation>Connection type</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="26" />
            <source>USB</source>
            <translation>USB</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="36" />
            <source>RS485</source>
            <translation>RS485</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="43" />
            <source>Symulator</source>
            <translation>Simulator</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="46" />
            <source>Wbudowany wirtualny sterownik — do pracy bez sprzętu</source>
            <translation>Built-in virtual controller, for work without hardware</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="69" />
            <source>Połączenie COM (RS485)</source>
            <translation>COM connection (RS485)</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="75" />
            <source>Port COM:</source>
            <translation>COM port:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="98" />
            <source>Baudrate:</source>
            <translation>Baud rate:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="137" />
            <source>Wyszukaj</source>
            <translation>Search</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="160" />
            <source>Stan połączenia</source>
            <translation>Connection state</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="179" />
            <source>Wersja firmware:</source>
            <translation>Firmware version:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="193" />
            <source>Wersja hardware:</source>
            <translation>Hardware version:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="207" />
            <source>Urządzenia USB:</source>
            <translation>USB devices:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="227" />
            <source>Jakość łącza</source>
            <translation>Link health</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="236" />
            <source>Ramki wysłane:</source>
            <translation>Frames sent:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="253" />
            <source>Ramki odebrane:</source>
            <translation>Frames received:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="270" />
            <source>Odrzucone fragmenty:</source>
            <translation>Rejected chunks:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="287" />
            <source>Retransmisje:</source>
            <translation>Retransmissions:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="304" />
            <source>Bez odpowiedzi:</source>
            <translation>Unanswered:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="321" />
            <source>Okres odpytywania [ms]:</source>
            <translation>Poll period [ms]:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="338" />
            <source>Czas odpowiedzi [ms]:</source>
            <translation>Round trip [ms]:</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="355" />
            <source>Zeruj</source>
            <translation>Reset</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="367" />
            <source>Połącz</source>
            <translation>Connect</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="374" />
            <source>Rozłącz</source>
            <translation>Disconnect</translation>
        </message>
        <message>
            <location filename="../src/link/ui/tform_com.ui" line="394" />
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
    </context>
    <context>
        <name>ConfigPageWidget</name>
        <message>
            <source>Napęd</source>
            <translation>Drive</translation>
        </message>
        <message>
            <source>Parametry napędu</source>
            <translation>Drive parameters</translation>
        </message>
        <message>
            <source>Prąd silnika [A]</source>
            <translation>Motor current [A]</translation>
        </message>
        <message>
            <source>Auto redukcja prądu [A]</source>
            <translation>Auto current reduction [A]</translation>
        </message>
        <message>
            <source>Podział kroku</source>
            <translation>Step division</translation>
        </message>
        <message>
            <source>Skok silnika</source>
            <translation>Motor step</translation>
        </message>
        <message>
            <source>Parametry ruchu</source>
            <translation>Motion parameters</translation>
        </message>
        <message>
            <source>Jednostki:</source>
            <translation>Units:</translation>
        </message>
        <message>
            <source>Prędkosc maks.[j/s]</source>
            <translation>Max. speed [u/s]</translation>
        </message>
        <message>
            <source>Rozpedzanie [j/s2]</source>
            <translation>Acceleration [u/s2]</translation>
        </message>
        <message>
            <source>Hamowanie [j/s2]</source>
            <translation>Deceleration [u/s2]</translation>
        </message>
        <message>
            <source>Skalowanie ruchu</source>
            <translation>Motion scaling</translation>
        </message>
        <message>
            <source>1 obrót silnika = </source>
            <translation>1 motor revolution = </translation>
        </message>
        <message>
            <source>Bazowanie i sygnały krańcowe</source>
            <translation>Homing and limit signals</translation>
        </message>
        <message>
            <source>Tryb bazowania:</source>
            <translation>Homing mode:</translation>
        </message>
        <message>
            <source>Wejście czujnika KL:</source>
            <translation>KL sensor input:</translation>
        </message>
        <message>
            <source>Wejście czujnika KR: </source>
            <translation>KR sensor input: </translation>
        </message>
        <message>
            <source>Ogranicz pozycję czujnikiem KL (ruch w stronę -)</source>
            <translation>Limit the position with sensor KL (motion towards -)</translation>
        </message>
        <message>
            <source>Ogranicz pozycję czujnikiem KR  (ruch w stronę +)</source>
            <translation>Limit the position with sensor KR (motion towards +)</translation>
        </message>
        <message>
            <source>Enkoder i kontrola pozycji</source>
            <translation>Encoder and position control</translation>
        </message>
        <message>
            <source>Impulsów/obr [x4] :</source>
            <translation>Pulses/rev [x4] :</translation>
        </message>
        <message>
            <source>Test</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>Offset wartości enkodera:</source>
            <translation>Encoder value offset:</translation>
        </message>
        <message>
            <source>Kontrola pozycji przez enkoder:</source>
            <translation>Position control by encoder:</translation>
        </message>
        <message>
            <source>Współczynnik korekcji pozycji:</source>
            <translation>Position correction gain:</translation>
        </message>
        <message>
            <source>Procent VMAX korecji pozycji</source>
            <translation>VMAX percent for correction</translation>
        </message>
        <message>
            <source>Reakcja na zatrzymanie</source>
            <translation>Stall reaction</translation>
        </message>
        <message>
            <source>Czas zablokowania do błędu [ms]</source>
            <translation>Blocked time to error [ms]</translation>
        </message>
        <message>
            <source>Konfigurator</source>
            <translation>Calculator</translation>
        </message>
        <message>
            <source>Przywróć fabryczne</source>
            <translation>Factory settings</translation>
        </message>
        <message>
            <source>Odczytaj </source>
            <translation>Read </translation>
        </message>
        <message>
            <source>Zapisz</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Wejścia/komunikacja</source>
            <translation>Inputs/communication</translation>
        </message>
        <message>
            <source>Wejscie cyfrowe IN</source>
            <translation>Digital inputs IN</translation>
        </message>
        <message>
            <source>Wejście</source>
            <translation>Input</translation>
        </message>
        <message>
            <source>Negacja</source>
            <translation>Negation</translation>
        </message>
        <message>
            <source>Filtracja</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>RS485 (MODBUS-RTU)</source>
            <translation>RS485 (MODBUS-RTU)</translation>
        </message>
        <message>
            <source>Prędkosc transmisji</source>
            <translation>Baud rate</translation>
        </message>
        <message>
            <source>Adres </source>
            <translation>Address </translation>
        </message>
        <message>
            <source>Bit stopu: 1</source>
            <translation>Stop bits: 1</translation>
        </message>
        <message>
            <source>Parzystość: brak</source>
            <translation>Parity: none</translation>
        </message>
        <message>
            <source>Opóźnienie odpowiedzi</source>
            <translation>Reply delay</translation>
        </message>
        <message>
            <source>Wejscie analogowe AIN (IN9)</source>
            <translation>Analog input AIN (IN9)</translation>
        </message>
        <message>
            <source>Wartosc dla Vin = 0V:</source>
            <translation>Value for Vin = 0V:</translation>
        </message>
        <message>
            <source>Wartosc dla Vin = 10V:</source>
            <translation>Value for Vin = 10V:</translation>
        </message>
        <message>
            <source>Odczytaj z urządzenia</source>
            <translation>Read from device</translation>
        </message>
        <message>
            <source>Zapisz do urządzenia</source>
            <translation>Save to device</translation>
        </message>
        <message>
            <source>UWAGA: Należy uwzględnić kwadraturę enkodera (rozdzielczość enkodera x 4)</source>
            <translation>NOTE: Count the encoder's quadrature (encoder resolution x 4)</translation>
        </message>
        <message>
            <source>Zaznacznie opcji powoduje dodanie opóźnienia w odpowiedzi sterownika. 
Zaznaczyć w przypadku problemów przy komunikacji z wolniejszymi urządzeniami.</source>
            <translation>The option delays the controller's replies. 
Tick it when slower devices have trouble communicating with it.</translation>
        </message>
        <message>
            <source>Prędkosc maks. [%1]</source>
            <translation>Max. speed [%1]</translation>
        </message>
        <message>
            <source>Rozpedzanie [%1]</source>
            <translation>Acceleration [%1]</translation>
        </message>
        <message>
            <source>Hamowanie [%1]</source>
            <translation>Deceleration [%1]</translation>
        </message>
        <message>
            <source>Konfiguracja</source>
            <translation>Configuration</translation>
        </message>
        <message>
            <source>Wyślij do urządzenia</source>
            <translation>Send to device</translation>
        </message>
        <message>
            <source>Przywróć ustawienia domyślne</source>
            <translation>Restore default settings</translation>
        </message>
        <message>
            <source>Odczytaj konfigurację z pliku</source>
            <translation>Read configuration from file</translation>
        </message>
        <message>
            <source>Zapisz konfiguracje do pliku</source>
            <translation>Save configuration to file</translation>
        </message>
    </context>
    <context>
        <name>ktr::ConfigPages</name>
        <message>
            <source>Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka</source>
            <translation>Value too large or too small, or the wrong decimal separator was used</translation>
        </message>
        <message>
            <source>Błąd parametru</source>
            <translation>Parameter error</translation>
        </message>
        <message>
            <source>Przywrócić do ustawień fabrycznych?</source>
            <translation>Restore the factory settings?</translation>
        </message>
        <message>
            <source>Ustawienia fabryczne</source>
            <translation>Factory settings</translation>
        </message>
        <message>
            <source>Błąd zapisu ustawień sterownika. Sprawdź czy ustawnia sterownika są wprowadzone poprawnie.</source>
            <translation>Error saving the controller settings. Check that the settings are entered correctly.</translation>
        </message>
        <message>
            <source>Zapis ustawień</source>
            <translation>Saving settings</translation>
        </message>
        <message>
            <source>Otwórz plik programu</source>
            <translation>Open settings file</translation>
        </message>
        <message>
            <source>Zapisz program</source>
            <translation>Save settings file</translation>
        </message>
    </context>
    <context>
        <name>ConnectorWindow</name>
        <message>
            <location filename="../src/tools/ui/connector_window.cpp" line="19" />
            <source>KTR310 - opis złącz</source>
            <translation>KTR310 - connector description</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/connector_window.cpp" line="20" />
            <source>KTR320 - opis złącz</source>
            <translation>KTR320 - connector description</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/connector_window.cpp" line="21" />
            <source>PRX-KTR - opis złącz</source>
            <translation>PRX-KTR - connector description</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/connector_window.cpp" line="84" />
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>TFAxisConfig</name>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="6" />
            <source>Konfigurator napędu</source>
            <translation>Driver configurator</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="15" />
            <source>Wybierz skok silnika (ilość kroków na obrót)</source>
            <translation>Choose the motor step (steps per revolution)</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="74" />
            <source>Czy silnik wyposażony jest w przekładnię?</source>
            <translation>Does the motor have a gearbox?</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="98" />
            <source>Bez przekładni</source>
            <translation>No gearbox</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="123" />
            <source>Z przekładnią</source>
            <translation>With gearbox</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="130" />
            <source>Przełożenie:</source>
            <translation>Ratio:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="180" />
            <source>Wybierz docelowy typ ruchu i jednostki</source>
            <translation>Choose the motion type and units</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="204" />
            <source>Liniowy</source>
            <translation>Linear</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="229" />
            <source>Obrotowy</source>
            <translation>Rotary</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="281" />
            <source>Wybierz sposób przeniesnienia napędu</source>
            <translation>Choose the transmission</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="305" />
            <source>Pasek</source>
            <translation>Belt</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="330" />
            <source>Śruba</source>
            <translation>Screw</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="337" />
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="24" />
            <source>Średnica koła: </source>
            <translation>Wheel diameter: </translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="374" />
            <source>Kontrola pozycji z enkoderem?</source>
            <translation>Position control with an encoder?</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="398" />
            <source>Bez enkodera</source>
            <translation>No encoder</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="423" />
            <source>Z enkoderem</source>
            <translation>With encoder</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="430" />
            <source>Rozdzielczość:</source>
            <translation>Resolution:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="460" />
            <source>Określ sygnały krańcowe</source>
            <translation>Define the limit signals</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="484" />
            <source>Lewa (KL)</source>
            <translation>Left (KL)</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="573" />
            <source>Prawa (KR)</source>
            <translation>Right (KR)</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="654" />
            <source>Określ sposób bazowania</source>
            <translation>Define the homing</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="708" />
            <source>Opis:</source>
            <translation>Description:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.ui" line="744" />
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="22" />
            <source>obr</source>
            <translation>rev</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="23" />
            <source>st</source>
            <translation>deg</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="25" />
            <source>Skok śruby: </source>
            <translation>Screw pitch: </translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="26" />
            <source>Bazowanie proste.
Zatrzymanie po dojeździe do czujnika.</source>
            <translation>Simple homing.
Stops when the sensor is reached.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="27" />
            <source>Bazowanie precyzyjne tryb 1
Dojazd do czujnika
i powolny odjazd do zaniku sygnału.</source>
            <translation>Precise homing mode 1
Moves to the sensor
and slowly back until the signal goes off.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="29" />
            <source>Bazowanie precyzyjne tryb 2
Dojazd do czujnika
i powolny przejazd za czujnik.</source>
            <translation>Precise homing mode 2
Moves to the sensor
and slowly on past the sensor.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="30" />
            <source>Bazowanie enkoder tryb 1
Dojazd do mechanicznej blokady
i powrót do kanału C.</source>
            <translation>Encoder homing mode 1
Moves to a mechanical stop
and back to channel C.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_axis_config.cpp" line="31" />
            <source>Bazowanie enkoder tryb 2
Dojazd do krańcówki
i powrót do kanału C.</source>
            <translation>Encoder homing mode 2
Moves to the limit switch
and back to channel C.</translation>
        </message>
    </context>
    <context>
        <name>TFDevInfo</name>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="6" />
            <source>Informacje o urządzeniu</source>
            <translation>Device information</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="12" />
            <source>Typ / wersja</source>
            <translation>Type / version</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="24" />
            <source>Nazwa:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="52" />
            <source>Wersja:</source>
            <translation>Version:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="80" />
            <source>Firmware:</source>
            <translation>Firmware:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="108" />
            <source>Hardware:</source>
            <translation>Hardware:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="133" />
            <source>Parametry drivera:</source>
            <translation>Driver parameters:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="145" />
            <source>Prąd maks.:</source>
            <translation>Max. current:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="173" />
            <source>Częstotliwość maks.:</source>
            <translation>Max. frequency:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="198" />
            <source>Parametry I/O</source>
            <translation>I/O parameters</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="210" />
            <source>Ilość wejść:</source>
            <translation>Inputs:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="238" />
            <source>Ilość wyjść:</source>
            <translation>Outputs:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="263" />
            <source>Pamięc </source>
            <translation>Memory</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="275" />
            <source>Maks. rozmiar programu:</source>
            <translation>Max. program size:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="297" />
            <source>[komend]</source>
            <translation>[commands]</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="310" />
            <source>Maks. ilość programów:</source>
            <translation>Max. number of programs:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="332" />
            <source>[banków]</source>
            <translation>[banks]</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="345" />
            <source>Maks. ilość zmiennych:</source>
            <translation>Max. number of variables:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_dev_info.ui" line="379" />
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>TFEncTest</name>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.ui" line="9" />
            <source>Konfiguracja - testowanie enkodera</source>
            <translation>Configuration - encoder test</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.ui" line="44" />
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="17" />
            <source>Funkcja testowania pozwala okreslic poprawnosc podłączenia enkodera</source>
            <translation>The test checks that the encoder is connected correctly</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="18" />
            <source>Enkoder powinien byc sprzegnięty z napędem</source>
            <translation>The encoder must be coupled to the drive</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="19" />
            <source>Po wcisnieciu przycisku START napęd powinien wykonać pełny obrót</source>
            <translation>After START the drive should make one full revolution</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="20" />
            <source>Test rozpoczęty</source>
            <translation>Test started</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="21" />
            <source>Brak sygnału z enkodera.</source>
            <translation>No signal from the encoder.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="22" />
            <source>Sprawdz podłączenie enkodera do sterownika i zasilanie.</source>
            <translation>Check the encoder's connection to the controller and its supply.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="23" />
            <source>Błąd podłączenia enkodera</source>
            <translation>Encoder connection error</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="24" />
            <source>Zamienione kanały A z B.</source>
            <translation>Channels A and B are swapped.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="25" />
            <source>Enkoder podłaczony poprawnie.</source>
            <translation>Encoder connected correctly.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="26" />
            <source>Rzeczywista rozdzielczosc enkodera: </source>
            <translation>Actual encoder resolution: </translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="27" />
            <source>Rzeczywista rozdzielczosc z kwadraturą (x4): </source>
            <translation>Actual resolution with quadrature (x4): </translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="28" />
            <source>UWAGA: Sprawdz czy poprawnie wprowadzono rozdzielczosc enkodera.</source>
            <translation>NOTE: Check that the encoder resolution was entered correctly.</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_enc_test.cpp" line="29" />
            <source>Dla silnika połączonego bezpośrednio z enkoderem należy wprowadzić: </source>
            <translation>For a motor coupled directly to the encoder enter: </translation>
        </message>
    </context>
    <context>
        <name>TFJog</name>
        <message>
            <location filename="../src/tools/ui/tf_jog.ui" line="15" />
            <source>Prędkość ruchu (% prędkości docelowej)</source>
            <translation>Jog speed (% of the target speed)</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_jog.ui" line="491" />
            <source>Zadane [‰]:</source>
            <translation>Demand [‰]:</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_jog.ui" line="580" />
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_jog.ui" line="595" />
            <source>Klawisze: klawiatura numeryczna lub strzałki (M1, M2), W A S D (M3, M4); Shift, Ctrl lub Alt - ruch z 10% prędkości. Oś M1 porusza podłączonym sterownikiem.</source>
            <translation>Keys: numeric keypad or arrows (M1, M2), W A S D (M3, M4); Shift, Ctrl or Alt - move at 10% speed. Axis M1 moves the connected controller.</translation>
        </message>
    </context>
    <context>
        <name>TFPreview</name>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="6" />
            <source>Podgląd i symulacja wejść/wyjść</source>
            <translation>Preview and simulate inputs/outputs</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="16" />
            <source>Stan sterownika</source>
            <translation>Controller state</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="112" />
            <source>Komunikacja</source>
            <translation>Communication</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="179" />
            <source>Sygnały napędu</source>
            <translation>Drive signals</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="294" />
            <source>Wartości</source>
            <translation>Values</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="429" />
            <source>Wejścia</source>
            <translation>Inputs</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="455" />
            <location filename="../src/tools/ui/tf_preview.ui" line="501" />
            <location filename="../src/tools/ui/tf_preview.ui" line="547" />
            <location filename="../src/tools/ui/tf_preview.ui" line="593" />
            <location filename="../src/tools/ui/tf_preview.ui" line="639" />
            <location filename="../src/tools/ui/tf_preview.ui" line="685" />
            <location filename="../src/tools/ui/tf_preview.ui" line="731" />
            <location filename="../src/tools/ui/tf_preview.ui" line="777" />
            <location filename="../src/tools/ui/tf_preview.ui" line="823" />
            <location filename="../src/tools/ui/tf_preview.ui" line="869" />
            <location filename="../src/tools/ui/tf_preview.ui" line="915" />
            <location filename="../src/tools/ui/tf_preview.ui" line="948" />
            <location filename="../src/tools/ui/tf_preview.ui" line="981" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1014" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1047" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1080" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1113" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1146" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1179" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1212" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1256" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1289" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1322" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1355" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1388" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1421" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1454" />
            <location filename="../src/tools/ui/tf_preview.ui" line="1487" />
            <source>Wymuś stan (symulacja)</source>
            <translation>Force the state (simulation)</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="1230" />
            <source>Wyjścia</source>
            <translation>Outputs</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="1516" />
            <source>Przycisk X wymusza stan wejścia lub wyjścia (symulacja).</source>
            <translation>Button X forces the state of an input or output (simulation).</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tf_preview.ui" line="1526" />
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>ToolsWindows</name>
        <message>
            <location filename="../src/tools/ui/tools_windows.cpp" line="122" />
            <source>Podgląd I/O</source>
            <translation>I/O preview</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tools_windows.cpp" line="123" />
            <source>Sterowanie manualne (JOG)</source>
            <translation>Manual control (JOG)</translation>
        </message>
        <message>
            <location filename="../src/tools/ui/tools_windows.cpp" line="124" />
            <source>PRX-KTR opis złącza</source>
            <translation>PRX-KTR connector description</translation>
        </message>
    </context>
    <context>
        <name>ktr::ManualPage</name>
        <message>
            <source>Prędkość: %1 [%]</source>
            <translation>Speed: %1 [%]</translation>
        </message>
        <message>
            <source>Przytrzymaj, aby przesuwać oś; puszczenie przycisku zatrzymuje ruch</source>
            <translation>Hold to move the axis; releasing the button stops the motion</translation>
        </message>
        <message>
            <source>Prędkość ruchu JOG w procentach</source>
            <translation>JOG speed in percent</translation>
        </message>
        <message>
            <source>Pozycja [%1]</source>
            <translation>Position [%1]</translation>
        </message>
        <message>
            <source>Prędkość [%1/s]</source>
            <translation>Velocity [%1/s]</translation>
        </message>
    </context>
    <context>
        <name>ktr::MotionChart</name>
        <message>
            <source>brak połączenia — dane nieaktualne</source>
            <translation>no connection — data out of date</translation>
        </message>
        <message>
            <source>Wykres ruchu</source>
            <translation>Motion chart</translation>
        </message>
        <message>
            <source>Pokaż lub ukryj wykres prędkości i pozycji</source>
            <translation>Show or hide the velocity and position chart</translation>
        </message>
        <message>
            <source>%1 s</source>
            <translation>%1 s</translation>
        </message>
        <message>
            <source>Zakres czasu pokazany na wykresie</source>
            <translation>Time span shown on the chart</translation>
        </message>
        <message>
            <source>Wznów</source>
            <translation>Resume</translation>
        </message>
        <message>
            <source>Pauza</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Zatrzymuje obraz wykresu; pomiar trwa dalej</source>
            <translation>Freezes the chart; recording goes on</translation>
        </message>
        <message>
            <source>Eksport CSV…</source>
            <translation>Export CSV…</translation>
        </message>
        <message>
            <source>Zapisuje pokazane próbki do pliku CSV</source>
            <translation>Saves the shown samples to a CSV file</translation>
        </message>
        <message>
            <source>Prędkość [%1/s]</source>
            <translation>Velocity [%1/s]</translation>
        </message>
        <message>
            <source>Pozycja [%1]</source>
            <translation>Position [%1]</translation>
        </message>
        <message>
            <source>Enkoder [%1]</source>
            <translation>Encoder [%1]</translation>
        </message>
        <message>
            <source>Eksport wykresu do pliku CSV</source>
            <translation>Export the chart to a CSV file</translation>
        </message>
        <message>
            <source>Pliki CSV (*.csv);;Wszystkie pliki (*)</source>
            <translation>CSV files (*.csv);;All files (*)</translation>
        </message>
        <message>
            <source>Nie udało się zapisać pliku %1: %2</source>
            <translation>Could not save the file %1: %2</translation>
        </message>
        <message>
            <source>Eksport wykresu</source>
            <translation>Chart export</translation>
        </message>
    </context>
    <context>
        <name>OperandGroup</name>
        <message>
            <location filename="../src/workbench/ui/operand_group.cpp" line="60"/>
            <source>Wartość</source>
            <translation>Value</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/operand_group.cpp" line="63"/>
            <source>Numer rejestru (0-498)</source>
            <translation>Register number (0-498)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/operand_group.cpp" line="66"/>
            <source>Nazwa rejestru</source>
            <translation>Register name</translation>
        </message>
    </context>
    <context>
        <name>TFGetVal</name>
        <message>
            <location filename="../src/workbench/ui/tfgetval.ui" line="4"/>
            <source>Numer rejestru</source>
            <translation>Register number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfgetval.ui" line="28"/>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>TFPosPanel</name>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="4"/>
            <source>Tablica pozycji napędów</source>
            <translation>Drive positions table</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="13"/>
            <source>Dodaj </source>
            <translation>Add</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="17"/>
            <source>Usuń</source>
            <translation>Delete</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="21"/>
            <source>Wyczyść</source>
            <translation>Clear</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="27"/>
            <source>Wstaw zaznaczoną pozycję do programu</source>
            <translation>Insert the selected position into the program</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="32"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="211"/>
            <source>Wczytaj tablicę pozycji</source>
            <translation>Load positions table</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tfpospanel.ui" line="36"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="218"/>
            <source>Zapisz tablicę pozycji</source>
            <translation>Save positions table</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="81"/>
            <source>Nazwa</source>
            <translation>Name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="155"/>
            <source>Niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji </source>
            <translation>Wrong character or reserved string  in position name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="155"/>
            <source>Błąd wprowadzonej pozycji</source>
            <translation>Error input position</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="169"/>
            <source>Maksymalna ilość pozycji</source>
            <translation>Max. positions number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="169"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="194"/>
            <source>Uwaga</source>
            <translation>Warning</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="179"/>
            <source>Nie wybrano wiersza do usunięcia</source>
            <translation>Not selected row to delete</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="179"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="183"/>
            <source>Usuwanie wiersza</source>
            <translation>Delete position</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="183"/>
            <source>Usunąć wybraną pozycję?</source>
            <translation>Delete selected position?</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="194"/>
            <source>Usunąć wszystkie pozycje?</source>
            <translation>Delete ALL positions?</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="195"/>
            <source>Operacja usunie wszystkie dodane pozycje</source>
            <translation>This will will remove all added items</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="195"/>
            <source>Potwierdzenie</source>
            <translation>Acknowledge</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="212"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="219"/>
            <source>Positions (CSV format) (*.csv)</source>
            <translation>Positions (CSV format) (*.csv)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="226"/>
            <source>Nie można odczytać pliku %1</source>
            <translation>Cannot read the file %1</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="226"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="233"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="245"/>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="248"/>
            <source>Plik pozycji</source>
            <translation>Positions file</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="233"/>
            <source>Błąd pliku - nie wczytano wszystkich pozycji.</source>
            <translation>File error - not loaded all items.</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="244"/>
            <source>Komórka tablicy zawiera znak &quot;;&quot; lub koniec linii - plik nie został zapisany.</source>
            <translation>A cell of the table holds ";" or a line break - the file was not written.</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tf_pos_panel.cpp" line="248"/>
            <source>Nie można zapisać pliku %1</source>
            <translation>Cannot write the file %1</translation>
        </message>
    </context>
    <context>
        <name>TFVozHelp</name>
        <message>
            <location filename="../src/workbench/ui/tfvozhelp.ui" line="4"/>
            <source>Pomoc (spis komend i przykładów języka ZML do tworzenia programów ruchu)</source>
            <translation>Help (the commands of the ZML language with examples, for writing motion programs)</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_Delay</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_delay.ui" line="4"/>
            <source>Czekaj X sek </source>
            <translation>Wait X seconds</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_delay.ui" line="15"/>
            <source>Z rejestru</source>
            <translation>From register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_delay.ui" line="20"/>
            <source>(Min 0.01 sek.)</source>
            <translation>(Min 0.01 s)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_delay.ui" line="27"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_delay.ui" line="32"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_EN</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_en.ui" line="4"/>
            <source>Wyjście EN (ENABLE)</source>
            <translation>Output EN (ENABLE)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_en.ui" line="6"/>
            <source>ON</source>
            <translation>ON</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_en.ui" line="11"/>
            <source>(ON - wyjście EN włączone)</source>
            <translation>(ON - EN output switched on)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_en.ui" line="18"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_en.ui" line="23"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_HOME</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="4"/>
            <source>Bazuj napęd</source>
            <translation>Homing</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="6"/>
            <source>Kierunek:</source>
            <translation>Direction:</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="10"/>
            <source>Lewo (do KL)</source>
            <translation>Left (to KL)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="15"/>
            <source>Prawo (do KR)</source>
            <translation>Right (to KR)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="20"/>
            <source>Prędkość bazowania:</source>
            <translation>Homing velocity:</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="29"/>
            <source>Z rejestru</source>
            <translation>From register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="37"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_home.ui" line="42"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_IFIN</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifin.ui" line="4"/>
            <source>Sprawdź wejście</source>
            <translation>Check input</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifin.ui" line="35"/>
            <source>ON</source>
            <translation>ON</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifin.ui" line="40"/>
            <source>OFF</source>
            <translation>OFF</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifin.ui" line="49"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifin.ui" line="54"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_IFVar</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="4"/>
            <source>Sprawdź rejestr / zmienną (warunek IF)</source>
            <translation>Check register / variable (IF condition)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="7"/>
            <source>Rejestr / zmienna </source>
            <translation>Register / variable</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="12"/>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="76"/>
            <source>Liczba</source>
            <translation>Number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="13"/>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="77"/>
            <source>Rejestr Modbus</source>
            <translation>Modbus register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="14"/>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="78"/>
            <source>Rejestr urządzenia</source>
            <translation>Device register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="18"/>
            <source>Nazwa rejestru</source>
            <translation>Register name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="31"/>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="95"/>
            <source>Typ</source>
            <translation>Type</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="44"/>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="108"/>
            <source>Numer napędu, wyjścia itp.</source>
            <translation>Drive, output etc. number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="56"/>
            <source>Warunek</source>
            <translation>Condition</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="61"/>
            <source>= (równy)</source>
            <translation>= (equal)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="62"/>
            <source>&gt; (większy)</source>
            <translation>&gt; (greater)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="63"/>
            <source>&lt; (mniejszy)</source>
            <translation>&lt; (less)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="64"/>
            <source>&gt;=</source>
            <translation>&gt;=</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="65"/>
            <source>&lt;=</source>
            <translation>&lt;=</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="71"/>
            <source>Rejestr / zmienna/ stała</source>
            <translation>Register / variable / constant</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="82"/>
            <source>Wartość</source>
            <translation>Value</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="124"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ifvar.ui" line="129"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_Jump</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_jump.ui" line="4"/>
            <source>Skocz do etykiety</source>
            <translation>Jump to label</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_jump.ui" line="6"/>
            <source>Nazwa etykiety</source>
            <translation>Label name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_jump.ui" line="16"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_jump.ui" line="21"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_Label</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_label.ui" line="4"/>
            <source>Utwórz etykietę</source>
            <translation>Create label</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_label.ui" line="6"/>
            <source>Nazwa etykiety</source>
            <translation>Label name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_label.ui" line="14"/>
            <source>Dodaj jako funkcję (etykieta zakończona komendą RETURN)</source>
            <translation>Add as a function (label ended with RETURN)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_label.ui" line="22"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_label.ui" line="27"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_RAMP</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="4"/>
            <source>Ustaw parametry rampy</source>
            <translation>Set ramp parameters</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="7"/>
            <source>Dla prędkości</source>
            <translation>For velocity</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="12"/>
            <source>Dla pozycji</source>
            <translation>For position</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="19"/>
            <source>Rozpędzanie/hamowanie</source>
            <translation>Acceleration/deceleration</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="31"/>
            <source>Rozpędzanie</source>
            <translation>Acceleration</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="44"/>
            <source>Hamowanie</source>
            <translation>Deceleration</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="57"/>
            <source>Prędość maks.</source>
            <translation>Max. velocity</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="74"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_ramp.ui" line="79"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_SETPOS</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="4"/>
            <source>Zadaj pozycję</source>
            <translation>Set position</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="6"/>
            <source>Absolutna (PABS)</source>
            <translation>Absolute (PABS)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="11"/>
            <source>Relatywna (PREL)</source>
            <translation>Relative (PREL)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="16"/>
            <source>Wartość:</source>
            <translation>Value:</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="25"/>
            <source>Z rejestru</source>
            <translation>From register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="33"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setpos.ui" line="38"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_SETReg</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="4"/>
            <source>Ustaw rejestr / zmienną</source>
            <translation>Set register / variable</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="7"/>
            <source>Rejestr / zmienna</source>
            <translation>Register / variable</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="12"/>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="65"/>
            <source>Rejestr Modbus</source>
            <translation>Modbus register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="13"/>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="66"/>
            <source>Rejestr urządzenia</source>
            <translation>Device register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="17"/>
            <source>Nazwa rejestru</source>
            <translation>Register name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="30"/>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="83"/>
            <source>Typ</source>
            <translation>Type</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="43"/>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="96"/>
            <source>Numer napędu, wyjścia itp.</source>
            <translation>Drive, output etc. number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="59"/>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="70"/>
            <source>Wartość</source>
            <translation>Value</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="64"/>
            <source>Liczba</source>
            <translation>Number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="112"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setreg.ui" line="117"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_SETVEL</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="4"/>
            <source>Zadaj prędkość</source>
            <translation>Set velocity</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="6"/>
            <source>Absolutna (VABS)</source>
            <translation>Absolute (VABS)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="11"/>
            <source>Relatywna (VREL)</source>
            <translation>Relative (VREL)</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="16"/>
            <source>Wartość:</source>
            <translation>Value:</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="25"/>
            <source>Z rejestru</source>
            <translation>From register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="33"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setvel.ui" line="38"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_SelectRegister</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="4"/>
            <source>Wybierz rejestr / zmienną</source>
            <translation>Choose register / variable</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="6"/>
            <source>Rejestr / zmienna</source>
            <translation>Register / variable</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="11"/>
            <source>Rejestr Modbus</source>
            <translation>Modbus register</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="12"/>
            <source>Rejestr/zmienna</source>
            <translation>Register/variable</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="16"/>
            <source>Nazwa rejestru</source>
            <translation>Register name</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="29"/>
            <source>Typ</source>
            <translation>Type</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="40"/>
            <source>Numer napędu, wyjścia itp.</source>
            <translation>Drive, output etc. number</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="55"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_selectregister.ui" line="60"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TTHelp_SetOUT</name>
        <message>
            <location filename="../src/workbench/ui/tthelp_setout.ui" line="4"/>
            <source>Ustaw wyjście OUTX</source>
            <translation>Set output OUTX</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setout.ui" line="23"/>
            <source>ON</source>
            <translation>ON</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setout.ui" line="28"/>
            <source>OFF</source>
            <translation>OFF</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setout.ui" line="37"/>
            <source>Wstaw</source>
            <translation>Insert</translation>
        </message>
        <message>
            <location filename="../src/workbench/ui/tthelp_setout.ui" line="42"/>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>ktr::StatusHistoryWindow</name>
        <message>
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Wyczyść</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>Historia komunikatów</source>
            <translation>Message history</translation>
        </message>
    </context>
    <context>
        <name>ktr::Workbench</name>
        <message>
            <source>Historia komunikatów</source>
            <translation>Message history</translation>
        </message>
    </context>
    <context>
        <name>ktr::TFInfo</name>
        <message>
            <source>Nie można otworzyć pliku %1</source>
            <translation>Cannot open the file %1</translation>
        </message>
        <message>
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>ktr::TFRerEvir</name>
        <message>
            <source>Wykres ruchu</source>
            <translation>Motion chart</translation>
        </message>
        <message>
            <source>Podpowiedz słowo</source>
            <translation>Complete word</translation>
        </message>
        <message>
            <source>Przejdź do linii...</source>
            <translation>Go to line...</translation>
        </message>
        <message>
            <source>Następny błąd</source>
            <translation>Next error</translation>
        </message>
        <message>
            <source>Poprzedni błąd</source>
            <translation>Previous error</translation>
        </message>
        <message>
            <source>Breakpoint w linii kursora</source>
            <translation>Breakpoint on the caret line</translation>
        </message>
        <message>
            <source>Przejdź do linii</source>
            <translation>Go to line</translation>
        </message>
        <message>
            <source>Numer linii:</source>
            <translation>Line number:</translation>
        </message>
        <message>
            <source>Cofnij</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Dodatki</source>
            <translation>Extras</translation>
        </message>
        <message>
            <source>Edycja</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>Kasuj breakpoint</source>
            <translation>Clear breakpoint</translation>
        </message>
        <message>
            <source>Kompiluj</source>
            <translation>Compile</translation>
        </message>
        <message>
            <source>Kopiuj</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>Kopiuj linię</source>
            <translation>Copy line</translation>
        </message>
        <message>
            <source>Krok przód</source>
            <translation>Step forward</translation>
        </message>
        <message>
            <source>Krok tył</source>
            <translation>Step back</translation>
        </message>
        <message>
            <source>Nowy</source>
            <translation>New</translation>
        </message>
        <message>
            <source>Opcje</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>Ostatnie programy</source>
            <translation>Recent programs</translation>
        </message>
        <message>
            <source>Otwórz</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>Otwórz plik programu</source>
            <translation>Open program file</translation>
        </message>
        <message>
            <source>Otwórz projekt</source>
            <translation>Open project</translation>
        </message>
        <message>
            <source>Panel diagnostyczny</source>
            <translation>Diagnostic panel</translation>
        </message>
        <message>
            <source>Pauza</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Pomoc</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>Powtórz</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>Program ruchu (VOZ) (*.prg)</source>
            <translation>Motion program (VOZ) (*.prg)</translation>
        </message>
        <message>
            <source>Projekt</source>
            <translation>Project</translation>
        </message>
        <message>
            <source>Przejdź do etykiety</source>
            <translation>Go to label</translation>
        </message>
        <message>
            <source>Spis komend i rejestrów</source>
            <translation>Commands and registers</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Sterowanie manualne (JOG)</source>
            <translation>Manual control (JOG)</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>Szukaj</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Szukaj/zamień następne</source>
            <translation>Search/replace next</translation>
        </message>
        <message>
            <source>Tablica pozycji</source>
            <translation>Position table</translation>
        </message>
        <message>
            <source>Testowanie</source>
            <translation>Testing</translation>
        </message>
        <message>
            <source>Ustaw breakpoint</source>
            <translation>Set breakpoint</translation>
        </message>
        <message>
            <source>Wklej</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>Wklej linię</source>
            <translation>Paste line</translation>
        </message>
        <message>
            <source>Wytnij</source>
            <translation>Cut</translation>
        </message>
        <message>
            <source>Wytnij linię</source>
            <translation>Cut line</translation>
        </message>
        <message>
            <source>Wyślij</source>
            <translation>Send</translation>
        </message>
        <message>
            <source>Wyślij do sterownika</source>
            <translation>Send to controller</translation>
        </message>
        <message>
            <source>Zamień</source>
            <translation>Replace</translation>
        </message>
        <message>
            <source>Zapisz</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Zapisz jako</source>
            <translation>Save as</translation>
        </message>
        <message>
            <source>Zapisz program</source>
            <translation>Save program</translation>
        </message>
        <message>
            <source>Zapisz projekt jako</source>
            <translation>Save project as</translation>
        </message>
    </context>
    <context>
        <name>ktr::EditorFindBar</name>
        <message>
            <source>Szukaj:</source>
            <translation>Find:</translation>
        </message>
        <message>
            <source>Szukany tekst</source>
            <translation>Text to find</translation>
        </message>
        <message>
            <source>Poprzednie wystąpienie (Shift+Enter)</source>
            <translation>Previous match (Shift+Enter)</translation>
        </message>
        <message>
            <source>Następne wystąpienie (Enter)</source>
            <translation>Next match (Enter)</translation>
        </message>
        <message>
            <source>Aa</source>
            <translation>Aa</translation>
        </message>
        <message>
            <source>Uwzględniaj wielkość liter</source>
            <translation>Match case</translation>
        </message>
        <message>
            <source>Całe wyrazy</source>
            <translation>Whole words</translation>
        </message>
        <message>
            <source>Tylko całe wyrazy</source>
            <translation>Whole words only</translation>
        </message>
        <message>
            <source>Zamknij (Esc)</source>
            <translation>Close (Esc)</translation>
        </message>
    </context>
    <context>
        <name>ktr::EditorFindDialog</name>
        <message>
            <source>Zamień wszystko tylko w zaznaczeniu</source>
            <translation>Replace all only in the selection</translation>
        </message>
        <message>
            <source>Anuluj</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Szukany tekst:</source>
            <translation>Text to find:</translation>
        </message>
        <message>
            <source>Tylko całe wyrazy</source>
            <translation>Whole words only</translation>
        </message>
        <message>
            <source>Uwzględniaj wielkość liter</source>
            <translation>Match case</translation>
        </message>
        <message>
            <source>Zamień</source>
            <translation>Replace</translation>
        </message>
        <message>
            <source>Zamień na:</source>
            <translation>Replace with:</translation>
        </message>
        <message>
            <source>Zamień wszystko</source>
            <translation>Replace all</translation>
        </message>
        <message>
            <source>Znajdź</source>
            <translation>Find</translation>
        </message>
    </context>
    <context>
        <name>ktr::TFormUpload</name>
        <message>
            <source>Wyślij</source>
            <translation>Send</translation>
        </message>
        <message>
            <source>Zamknij</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Przesłanie programu do sterownika.</source>
            <translation>Send program to device </translation>
        </message>
        <message>
            <source>POZYCJE</source>
            <translation>POSITIONS</translation>
        </message>
        <message>
            <source>Przesłanie tablicy pozycji do sterownika.</source>
            <translation>Send positions table to device </translation>
        </message>
        <message>
            <source>Przesłanie konfiguracji do sterownika.</source>
            <translation>Send configuration to device</translation>
        </message>
        <message>
            <source>Zamknij po zaprog.</source>
            <translation>Close after programming</translation>
        </message>
        <message>
            <source>Sprawdź po zapisie</source>
            <translation>Verify after writing</translation>
        </message>
        <message>
            <source>Po zapisie program jest odczytywany ze sterownika i porównywany rekord po rekordzie.</source>
            <translation>After writing, the program is read back from the device and compared record by record.</translation>
        </message>
        <message>
            <source>Przerwij</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Kończy przesyłanie po bieżącym rekordzie i mówi, co zostało w sterowniku.</source>
            <translation>Ends the transfer after the current record and says what the device now holds.</translation>
        </message>
    </context>
    <context>
        <name>ktr::ProgramBlockGroup</name>
        <message>
            <source>Odczyt / zapis programu do pamieci sterownika</source>
            <translation>Read / write the program in the device memory</translation>
        </message>
        <message>
            <source>Pozwala odczytac lub zapisac program bezposrednio z pamieci sterownika (tylko program w wersji skompiowanej z rozszerzeniem *.voz)</source>
            <translation>Reads or writes the program directly in the device memory (compiled programs *.voz only)</translation>
        </message>
        <message>
            <source>Otwórz z pliku</source>
            <translation>Open from file</translation>
        </message>
        <message>
            <source>Otwórz projekt</source>
            <translation>Open project</translation>
        </message>
        <message>
            <source>Zapisz do sterownika</source>
            <translation>Write to device</translation>
        </message>
        <message>
            <source>Wyślij do sterownika</source>
            <translation>Send to device</translation>
        </message>
        <message>
            <source>Pobierz ze sterownika</source>
            <translation>Read from device</translation>
        </message>
    </context>
    <context>
        <name>ktr::ProgramTestPanel</name>
        <message>
            <source>Dodaj do poglądu</source>
            <translation>Add to watch</translation>
        </message>
        <message>
            <source>Usuń z podglądu</source>
            <translation>Remove from watch</translation>
        </message>
        <message>
            <source>Usuń wszystkie</source>
            <translation>Remove all</translation>
        </message>
        <message>
            <source>Na wykresie</source>
            <translation>On chart</translation>
        </message>
        <message>
            <source>Rysuje wartość na wykresie ruchu</source>
            <translation>Draws the value on the motion chart</translation>
        </message>
        <message>
            <source>Na wykresie ruchu</source>
            <translation>On the motion chart</translation>
        </message>
        <message>
            <source>Ostatnia odczytana wartość (program zatrzymany)</source>
            <translation>Last value read (program stopped)</translation>
        </message>
    </context>
    <context>
        <name>ktr::EditorConsole</name>
        <message>
            <source>Konsola</source>
            <translation>Console</translation>
        </message>
        <message>
            <source>Wyczyść przed kompilacją</source>
            <translation>Clear before compiling</translation>
        </message>
    </context>
    <context>
        <name>ktr::RunPanel</name>
        <message>
            <source>Testowanie programu</source>
            <translation>Program testing</translation>
        </message>
        <message>
            <source>Uruchom program</source>
            <translation>Run program</translation>
        </message>
        <message>
            <source>Zakończ program</source>
            <translation>End program</translation>
        </message>
        <message>
            <source>Wstrzymaj program</source>
            <translation>Pause program</translation>
        </message>
        <message>
            <source>Poprzedni rozkaz</source>
            <translation>Previous instruction</translation>
        </message>
        <message>
            <source>Następny rozkaz</source>
            <translation>Next instruction</translation>
        </message>
        <message>
            <source>Program zatrzymany</source>
            <translation>Program stopped</translation>
        </message>
        <message>
            <source>Aktualna linia:</source>
            <translation>Current line:</translation>
        </message>
        <message>
            <source>Wstrzymuj timery podczas pauzy</source>
            <translation>Stop timers while paused</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>Pauza</source>
            <translation>Pause</translation>
        </message>
    </context>
    <context>
        <name>ktr::HintsPanel</name>
        <message>
            <source>Panel podpowiedzi</source>
            <translation>Hints panel</translation>
        </message>
        <message>
            <source>Dostępne komendy</source>
            <translation>Available commands</translation>
        </message>
        <message>
            <source>Rejestry  (zmienne systemowe)</source>
            <translation>Registers  (system variables)</translation>
        </message>
        <message>
            <source>Zmienne użytkownika</source>
            <translation>User variables</translation>
        </message>
        <message>
            <source>Uzyte etykiety (kliknij by pokazać)</source>
            <translation>Labels used (click to show)</translation>
        </message>
        <message>
            <source>Podgląd rejestrów/zmiennych</source>
            <translation>Register/variable watch</translation>
        </message>
        <message>
            <source>Kliknij prawym przyciskiem myszy na wybrany rejestr/zmienną (powyżej) by dodać ją do okna podglądu. </source>
            <translation>Right-click a register/variable (above) to add it to the watch window. </translation>
        </message>
        <message>
            <source>Ilość miejsc dziesiętnych podglądanych wartości</source>
            <translation>Number of decimals of the watched values</translation>
        </message>
        <message>
            <source>Zmienna</source>
            <translation>Variable</translation>
        </message>
        <message>
            <source>Wartość</source>
            <translation>Value</translation>
        </message>
        <message>
            <source>Pomoc</source>
            <translation>Help</translation>
        </message>
    </context>
</TS>