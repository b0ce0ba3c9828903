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
            <location filename="../src/app/ui/tf_main.ui" line="132" />
            <source>Sterowanie manualne</source>
            <translation>Manual control</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="155" />
            <source>Stan napędu</source>
            <translation>Drive state</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="164" />
            <source>Stan napędu:</source>
            <translation>Drive state:</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="184" />
            <location filename="../src/app/ui/tf_main.ui" line="1087" />
            <location filename="../src/app/ui/tf_main.ui" line="1153" />
            <source>Prędkość [j/s]</source>
            <translation>Velocity [u/s]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="207" />
            <source>Pozycja [j]</source>
            <translation>Position [u]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="230" />
            <source>Enkoder [j]</source>
            <translation>Encoder [u]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="253" />
            <source>Impulsy:</source>
            <translation>Counts:</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="289" />
            <source>AIN1 [V]:</source>
            <translation>AIN1 [V]:</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="303" />
            <source>RS485:</source>
            <translation>RS485:</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="347" />
            <source>Sterowanie</source>
            <translation>Control</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="359" />
            <source>Włączenie napędu (sygnał EN aktywny)</source>
            <translation>Drive on (EN signal active)</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="372" />
            <source>Wyłączenie napędu (sygnał EN nieaktywny)</source>
            <translation>Drive off (EN signal inactive)</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="392" />
            <source>Reset pozycji</source>
            <translation>Position reset</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="399" />
            <source>Reset enkoder</source>
            <translation>Encoder reset</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="424" />
            <source>Wejścia i wyjścia</source>
            <translation>Inputs and outputs</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="440" />
            <source>Sym.</source>
            <translation>Sim.</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="910" />
            <source>Parametry ruchu</source>
            <translation>Motion parameters</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="919" />
            <source>Prędkość docelowa [j/s]</source>
            <translation>Target velocity [u/s]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="939" />
            <source>Rozpędzanie [j/s^2]</source>
            <translation>Acceleration [u/s^2]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="959" />
            <source>Hamowanie [j/s^2]</source>
            <translation>Deceleration [u/s^2]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="979" />
            <source>Ustaw</source>
            <translation>Set</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1016" />
            <source>Prędkość: 50 [%]</source>
            <translation>Speed: 50 [%]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1026" />
            <source>Zadawanie prędkości / pozycji</source>
            <translation>Velocity / position command</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1046" />
            <location filename="../src/app/ui/tf_main.ui" line="1112" />
            <source>Prędkość absolutna</source>
            <translation>Absolute velocity</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1051" />
            <location filename="../src/app/ui/tf_main.ui" line="1117" />
            <source>Prędkość relatywna</source>
            <translation>Relative velocity</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1056" />
            <location filename="../src/app/ui/tf_main.ui" line="1122" />
            <source>Pozycja absolutna</source>
            <translation>Absolute position</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1061" />
            <location filename="../src/app/ui/tf_main.ui" line="1127" />
            <source>Pozycja relatywna</source>
            <translation>Relative position</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1066" />
            <location filename="../src/app/ui/tf_main.ui" line="1132" />
            <source>Bazowanie</source>
            <translation>Homing</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1094" />
            <location filename="../src/app/ui/tf_main.ui" line="1160" />
            <source>Zadaj</source>
            <translation>Set</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1170" />
            <source>Sterowanie manualne zablokowane: program ruchu jest uruchomiony</source>
            <translation>Manual control blocked: the motion program is running</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1197" />
            <location filename="../src/app/ui/tf_main.ui" line="2815" />
            <source>Konfiguracja</source>
            <translation>Configuration</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1219" />
            <source>Napęd</source>
            <translation>Drive</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1225" />
            <source>Parametry napędu</source>
            <translation>Drive parameters</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1231" />
            <source>Prąd silnika [A]</source>
            <translation>Motor current [A]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1257" />
            <source>Auto redukcja prądu [A]</source>
            <translation>Auto current reduction [A]</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1286" />
            <source>Pozostałe parametry napędu pojawią się tutaj w kolejnej wersji programu.</source>
            <translation>The other drive parameters will appear here in a later version of the program.</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1313" />
            <source>Wejścia/komunikacja</source>
            <translation>Inputs/communication</translation>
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
            <source>Edytor programu ruchu (ZML)</source>
            <translation>Motion program editor (ZML)</translation>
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
            <location filename="../src/app/ui/tf_main.ui" line="1497" />
            <location filename="../src/app/ui/tf_main.ui" line="1515" />
            <source>Rejestry użytkownika</source>
            <translation>User registers</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1524" />
            <source>Nazwa</source>
            <translation>Name</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1531" />
            <source>Adres (0...998)</source>
            <translation>Address (0...998)</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1538" />
            <source>Typ</source>
            <translation>Type</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1545" />
            <source>Aktualna wartość</source>
            <translation>Current value</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1552" />
            <source>Nowa wartość</source>
            <translation>New value</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="1629" />
            <location filename="../src/app/ui/tf_main.ui" line="1709" />
            <location filename="../src/app/ui/tf_main.ui" line="1789" />
            <location filename="../src/app/ui/tf_main.ui" line="1869" />
            <location filename="../src/app/ui/tf_main.ui" line="1949" />
            <location filename="../src/app/ui/tf_main.ui" line="2029" />
            <location filename="../src/app/ui/tf_main.ui" line="2109" />
            <location filename="../src/app/ui/tf_main.ui" line="2189" />
            <location filename="../src/app/ui/tf_main.ui" line="2269" />
            <location filename="../src/app/ui/tf_main.ui" line="2349" />
            <location filename="../src/app/ui/tf_main.ui" line="2429" />
            <location filename="../src/app/ui/tf_main.ui" line="2509" />
            <location filename="../src/app/ui/tf_main.ui" line="2589" />
            <location filename="../src/app/ui/tf_main.ui" line="2669" />
            <source>&lt;- Ustaw</source>
            <translation>&lt;- Set</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2682" />
            <source>Zapis / odczyt rejestrów (500..998)
do/z pamięci nieulotnej.</source>
            <translation>Save / read registers (500..998)
to/from non-volatile memory.</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2689" />
            <source>Odczytaj</source>
            <translation>Read</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2699" />
            <source>Zapisz</source>
            <translation>Save</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2709" />
            <source>Resetuj</source>
            <translation>Reset</translation>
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
            <location filename="../src/app/ui/tf_main.ui" line="2878" />
            <source>Wyślij do urządzenia</source>
            <translation>Send to device</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2886" />
            <source>Odczytaj z urządzenia</source>
            <translation>Read from device</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2894" />
            <source>Przywróć ustawienia domyślne</source>
            <translation>Restore default settings</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2902" />
            <source>Odczytaj konfigurację z pliku</source>
            <translation>Read configuration from file</translation>
        </message>
        <message>
            <location filename="../src/app/ui/tf_main.ui" line="2910" />
            <source>Zapisz konfiguracje do pliku</source>
            <translation>Save configuration to file</translation>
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
</TS>