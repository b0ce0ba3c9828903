// English help texts, and the entries only the language help page carries
// (ELSE and the registers the editor's help memo leaves out), in both languages.

#include <algorithm>

#include "compiler/command_help.h"
#include "compiler/vocabulary.h"

namespace ktr {

namespace {

// Builds the English command list. It must keep the keys and order of CommandHelpEntries, because
// DocumentCommandEntries takes one list or the other by language and LanguageHelpAnchor searches
// only the Polish one. Each entry initialises keys, description lines, examples and tip in that
// order, and {} leaves the tip empty.
std::vector<CommandHelpEntry> BuildCommandEntriesEn() {
  std::vector<CommandHelpEntry> e;
  // Example code is ZML exactly as it would stand in a program; only the explanation beside it is
  // English.
  e.push_back({{"SET"},
               {"Assigns a value to an output, a controller register, a variable or a Modbus register.",
                "After = stands one argument or one operation (e.g. +, -, *, /, sqrt, max)."},
               {{"SET OUT1 = 1", "switch output 1 on"},
                {"SET $I10 = 100", "write 100 into Modbus register $I10"},
                {"SET LICZNIK = 0", "create the variable LICZNIK with the value 0"},
                {"SET LICZNIK = LICZNIK + 1", "increase the variable LICZNIK by 1 (operation separated by spaces)"},
                {"SET $R2 = sqrt($R4)", "square root of Modbus register $R4"},
                {"SET $R1 = max($R2, $R3)", "the greater of Modbus registers $R2 and $R3"}},
               {}});
  // The first key "IF" is what DocumentCommandEntries looks for to place ELSE right after this
  // entry on the help page; without it, ELSE would be left off the page.
  e.push_back({{"IF"},
               {"Condition: the lines up to ELSE or ENDIF run only when the condition holds.",
                "Condition: argument, comparison (<, =, >, >=, <=, !=), argument; ENDIF closes the block."},
               {{"IF $I20 > 500", "if Modbus register $I20 is greater than 500"},
                {"SET OUT1 = 1", "then switch output 1 on"},
                {"ELSE", "otherwise"},
                {"SET OUT1 = 0", "switch output 1 off"},
                {"ENDIF", "end of the IF statement"}},
               {}});
  // WAIT uses the same condition form as IF, so its second description line spells out the
  // comparisons again rather than pointing to another entry.
  e.push_back({{"WAIT"},
               {"Waits until the condition holds; the program does not go on to the next line before.",
                "Condition as in IF: argument, comparison (<, =, >, >=, <=, !=), argument."},
               {{"WAIT IN1 = 1", "wait for input 1 to go high"},
                {"WAIT $I20 >= 100", "wait until Modbus register $I20 reaches 100"}},
               {}});
  e.push_back({{"END"},
               {"End of the program; the controller switches the drive and the outputs off."},
               {{"SET OUT1 = 1", "switch output 1 on"}, {"END", "end of the program"}},
               {}});
  e.push_back({{"PROGRESET"},
               {"Starts the program again from its first line; the variables keep their values."},
               {{"DELAY 1", "wait 1 s"}, {"PROGRESET", "back to the start of the program"}},
               {}});
  // ENDIF has an entry of its own while ELSE has none in this list, so the memo shows nothing for
  // ELSE and only the page explains it, through ElseEntry.
  e.push_back({{"ENDIF"},
               {"End of the IF statement (IF ... ELSE ... ENDIF)."},
               {{"IF IN2 = 1", "if input 2 is high"}, {"SET OUT2 = 1", "switch output 2 on"}, {"ENDIF", "end of IF"}},
               {}});
  // Two keys share one entry, so either word finds it. The anchor of both is built from the first
  // key, which gives "cmd-WHILE" for "ENDWHILE".
  e.push_back({{"WHILE", "ENDWHILE"},
               {"Loop: the lines between WHILE and ENDWHILE repeat as long as the condition holds.",
                "Condition as in IF; ENDWHILE goes back to WHILE, and once the condition fails the program goes on."},
               {{"SET $I1 = 0", "clear the counter in Modbus register $I1"},
                {"WHILE $I1 < 10", "repeat while $I1 is less than 10"},
                {"SET $I1 = $I1 + 1", "increase the counter by 1"},
                {"ENDWHILE", "end of the loop"}},
               {}});
  // Three keys for one entry, and the only entry in this list with a tip, shown as its closing
  // line. The tip states the rule ResolveSwitches enforces with kErrNestedSwitch.
  e.push_back({{"SWITCH", "CASE", "ENDSWITCH"},
               {"Selection on a value: SWITCH takes one argument, every CASE one value to compare with.",
                "The lines after the matching CASE run up to the next CASE; ENDSWITCH ends the selection."},
               {{"SWITCH $I5", "select on Modbus register $I5"},
                {"CASE 1", "when $I5 equals 1"},
                {"SET OUT1 = 1", "switch output 1 on"},
                {"CASE 2", "when $I5 equals 2"},
                {"SET OUT2 = 1", "switch output 2 on"},
                {"ENDSWITCH", "end of the selection"}},
               "TIPS: Function SWITCH cannot be nested"});
  // The fraction examples use a point, as the second description line requires; an argument may
  // also be a Modbus register.
  e.push_back({{"DELAY"},
               {"Delay: pauses the program for the given time in seconds.",
                "The fraction is written after a point (0.5, not 0,5)."},
               {{"DELAY 0.1", "wait 100 ms"},
                {"DELAY 2", "wait 2 s"},
                {"DELAY $R10", "wait the time held in Modbus register $R10"}},
               {}});
  // The label example ends with a colon and stands alone on its line, which is the label form the
  // description gives.
  e.push_back({{"JUMP"},
               {"Jumps to a label (a name ending with a colon, on a line of its own).",
                "RETURN comes back to the line after the last JUMP."},
               {{"MAIN:", "the label MAIN"},
                {"SET OUT1 = 1", "switch output 1 on"},
                {"DELAY 0.5", "wait 0.5 s"},
                {"JUMP MAIN", "jump to the label MAIN"}},
               {}});
  // STOP and BRAKE share the same move-then-wait example, so the two ways of stopping read side by
  // side.
  e.push_back(
      {{"STOP"},
       {"Stops the drive at once, without a braking ramp."},
       {{"VABS 100", "move at velocity 100"}, {"WAIT IN1 = 1", "wait for input 1"}, {"STOP", "stop without a ramp"}},
       {}});
  e.push_back(
      {{"BRAKE"},
       {"Stops the drive by setting velocity 0."},
       {{"VABS 100", "move at velocity 100"}, {"WAIT IN2 = 1", "wait for input 2"}, {"BRAKE", "brake to velocity 0"}},
       {}});
  // The second description line continues the first: the sign of the velocity picks the limit
  // switch, as the two examples show.
  e.push_back(
      {{"HOME"},
       {"Homing at the given velocity: a positive velocity towards limit switch R,",
        "a negative one towards limit switch L."},
       {{"HOME 50", "homing at velocity 50 towards switch R"}, {"HOME -50", "homing at velocity 50 towards switch L"}},
       {}});
  // VABS, VREL, PABS and PREL each carry the rule about a leading M in their second description
  // line.
  e.push_back({{"VABS"},
               {"Sets an absolute velocity (motion at the given velocity; the sign gives the direction).",
                "The argument may not begin with the letter M."},
               {{"VABS 100", "move at velocity 100"},
                {"VABS -100", "move the other way at velocity 100"},
                {"VABS $R4", "velocity from Modbus register $R4"}},
               {}});
  e.push_back({{"VREL"},
               {"Changes the current velocity by the given value.", "The argument may not begin with the letter M."},
               {{"VREL 10", "increase the velocity by 10"}, {"VREL -10", "decrease the velocity by 10"}},
               {}});
  e.push_back({{"PABS"},
               {"Moves to an absolute position.", "The argument may not begin with the letter M."},
               {{"PABS 100", "move to position 100"},
                {"PABS 0", "back to position 0"},
                {"PABS $R6", "move to the position held in Modbus register $R6"}},
               {}});
  e.push_back(
      {{"PREL"},
       {"Moves by the given distance from the current position.", "The argument may not begin with the letter M."},
       {{"PREL 10", "move by 10 in the positive direction"}, {"PREL -2.5", "move by 2.5 in the negative direction"}},
       {}});
  // WAITPOS takes no argument; its examples place it between a move and a line that should run
  // only once the move has ended.
  e.push_back({{"WAITPOS"},
               {"Waits until the drive reaches its target position."},
               {{"PABS 200", "move to position 200"},
                {"WAITPOS", "wait until the position is reached"},
                {"SET OUT1 = 1", "switch output 1 on once the position is reached"}},
               {}});
  // The example puts the subroutine after END, so the main program stops before the label and only
  // JUMP enters it.
  e.push_back({{"RETURN"},
               {"Returns to the line after the last JUMP (end of a subroutine or of an INT_ interrupt handler).",
                "A HARDINT_ interrupt handler may not end with RETURN, only with JUMP."},
               {{"JUMP MIGAJ", "call the subroutine MIGAJ"},
                {"END", "end of the main program"},
                {"MIGAJ:", "label of the subroutine"},
                {"PULSE(OUT2, 1)", "pulse on output 2"},
                {"RETURN", "back to the line after JUMP"}},
               {}});
  // PULSE takes its two arguments in parentheses with a comma between them, unlike the
  // space-separated commands above.
  e.push_back({{"PULSE"},
               {"Inverts an output after the given time.",
                "The first argument is the output OUTn, the second the time (a number, register or variable)."},
               {{"PULSE(OUT2, 3)", "invert output 2 after the time 3"},
                {"PULSE(OUT1, 0.5)", "invert output 1 after the time 0.5"},
                {"PULSE(OUT2, $R20)", "invert output 2 after the time in Modbus register $R20"}},
               {}});
  // MEM_COPY and MEM_SET both take three arguments in parentheses, in different orders:
  // destination, source and count for the copy; start, value and count for the fill.
  e.push_back(
      {{"MEM_COPY"},
       {"Copies Modbus user memory (registers 0...998): destination address, source address, number of registers.",
        "The arguments are integers or registers."},
       {{"MEM_COPY(0, 500, 10)", "copy 10 registers from address 500 to address 0"},
        {"MEM_COPY(900, 0, 50)", "copy 50 registers from address 0 to address 900"}},
       {}});
  e.push_back({{"MEM_SET"},
               {"Fills Modbus user memory (registers 0...998): start address, value, number of registers.",
                "The arguments are integers or registers."},
               {{"MEM_SET(200, 0, 64)", "clear 64 registers from address 200"},
                {"MEM_SET(900, 7, 10)", "write 7 into 10 registers from address 900"}},
               {}});
  // Returned by value; CommandHelpEntriesEn builds it once and keeps that copy.
  return e;
}

// Builds the English register list in the key order of RegisterHelpEntries. The fields are key,
// description, parameter, readOnly, range, values and examples. An entry fills either range or
// values and leaves the other {}, and "---" as the parameter marks a register with no numbered
// forms.
std::vector<RegisterHelpEntry> BuildRegisterEntriesEn() {
  std::vector<RegisterHelpEntry> e;
  // OUT lists its values, so range is {}; the parameter names the numbered forms.
  e.push_back({"OUT",
               "One digital output of the controller; the output number is written after the name.",
               "OUT1...OUTX",
               false,
               {},
               {"0 (OFF) - output off", "1 (ON) - output on"},
               {{"SET OUT1 = 1", "switch output 1 on"}, {"SET OUT2 = OFF", "switch output 2 off"}}});
  // The mask is given as a range, 0...65535, the values a 16-bit mask can take, with no value
  // list.
  e.push_back({"OUTPUTS",
               "All digital outputs at once, as a bit mask.",
               "---",
               false,
               "0...65535",
               {},
               {{"SET OUTPUTS = 0", "switch all outputs off"},
                {"SET $I0 = OUTPUTS", "store the state of all outputs in Modbus register $I0"}}});
  // readOnly is true, and the examples only read IN: in a WAIT condition and on the right of SET.
  e.push_back(
      {"IN",
       "One digital input of the controller; the input number is written after the name.",
       "IN1...INX",
       true,
       {},
       {"0 - low", "1 - high"},
       {{"WAIT IN1 = 1", "wait for input 1 to go high"}, {"SET OUT1 = IN2", "copy the state of input 2 to output 1"}}});
  e.push_back({"INPUTS",
               "All digital inputs at once, as a bit mask.",
               "---",
               true,
               "0...65535",
               {},
               {{"SET $I0 = INPUTS", "store the state of all inputs in Modbus register $I0"}}});
  // The range field holds a text rather than numbers, because the value depends on the analog
  // input configuration.
  e.push_back({"AIN",
               "Analog input; the value scaled by the analog input configuration.",
               "AIN1...AINX",
               true,
               "as scaled by the analog input configuration",
               {},
               {{"SET $R0 = AIN1", "store the value of analog input 1 in Modbus register $R0"},
                {"WAIT AIN1 > 5.5", "wait until the analog input exceeds 5.5"}}});
  // MOT is writable, yet its value list covers both writing and reading, because the same number
  // means different things in each direction.
  e.push_back({"MOT",
               "Drive: writing switches the drive on or off, reading tells whether the drive is moving.",
               "---",
               false,
               {},
               {"write 0 - drive off", "write 1 - drive on", "read 0 - drive at rest", "read 1 - drive moving"},
               {{"SET MOT = 1", "switch the drive on"}, {"WAIT MOT = 0", "wait until the drive stops"}}});
  // Each value pairs a number with the M_ constant a program may write instead, as in the WAIT
  // example.
  e.push_back({"STATUS",
               "Drive state; the M_... constants stand for its values.",
               "---",
               true,
               {},
               {"0 - M_OFF - drive off", "1 - M_ON - drive on", "2 - M_SPEED - velocity mode",
                "3 - M_POS_SEARCH - moving to a position", "4 - M_POS_OK - position reached",
                "5 - M_POS_ERROR - position error", "6 - M_HOMING - homing", "7 - M_FAULT - fault",
                "8 - M_POS_CORRECTION - position correction", "9 - M_POS_LIM_L - left limit position reached",
                "10 - M_POS_LIM_R - right limit position reached"},
               {{"WAIT STATUS = M_POS_OK", "wait until the position is reached"},
                {"SET $I2 = STATUS", "store the drive state in Modbus register $I2"}}});
  // The range holds a unit text here too, like the other velocity, position and acceleration
  // registers below.
  e.push_back({"VMAX",
               "Maximum velocity in positioning (PABS and PREL moves).",
               "---",
               false,
               "velocity in axis units per second [u/s]",
               {},
               {{"SET VMAX = 200", "maximum velocity 200 u/s"}, {"PABS 1000", "move to position 1000"}}});
  e.push_back({"VACT",
               "Current velocity of the drive.",
               "---",
               true,
               "velocity in axis units per second [u/s]",
               {},
               {{"SET $R8 = VACT", "store the current velocity in Modbus register $R8"},
                {"WAIT VACT >= 100", "wait until the velocity reaches 100 u/s"}}});
  e.push_back({"POS",
               "Current position of the drive; writing overwrites the position without any motion.",
               "---",
               false,
               "position in axis units [u]",
               {},
               {{"SET POS = 0", "clear the position without motion"},
                {"WAIT POS > 500", "wait until the position exceeds 500"}}});
  e.push_back({"LIML",
               "Software position limit on the negative side.",
               "---",
               false,
               "position in axis units [u]",
               {},
               {{"SET LIML = -1000", "limit motion to position -1000"}}});
  e.push_back({"LIMR",
               "Software position limit on the positive side.",
               "---",
               false,
               "position in axis units [u]",
               {},
               {{"SET LIMR = 1000", "limit motion to position 1000"}}});
  e.push_back({"ACC",
               "Acceleration (ramp up).",
               "---",
               false,
               "acceleration in axis units per second squared [u/s^2]",
               {},
               {{"SET ACC = 500", "accelerate at 500 u/s^2"}}});
  e.push_back({"DEC",
               "Deceleration (ramp down).",
               "---",
               false,
               "deceleration in axis units per second squared [u/s^2]",
               {},
               {{"SET DEC = 500", "decelerate at 500 u/s^2"}}});
  e.push_back({"ENC",
               "Encoder pulse counter; writing sets the counter.",
               "---",
               false,
               "number of encoder pulses",
               {},
               {{"SET ENC = 0", "clear the encoder counter"},
                {"SET $D4 = ENC", "store the encoder counter in Modbus register $D4"}}});
  e.push_back({"XENC",
               "Encoder counter converted to drive revolutions.",
               "---",
               true,
               "number of drive revolutions",
               {},
               {{"SET $R12 = XENC", "store the encoder position in Modbus register $R12"}}});
  // TIMA and TIMB differ only in time base; the parameter names their sixteen numbered forms.
  e.push_back({"TIMA",
               "Timers TIMA1...TIMA16 with a 10 ms time base.",
               "TIMA1...TIMA16",
               false,
               "0...999999",
               {},
               {{"SET TIMA1 = 0", "write 0 into timer TIMA1"},
                {"SET $D6 = TIMA1", "store timer TIMA1 in Modbus register $D6"}}});
  e.push_back({"TIMB",
               "Timers TIMB1...TIMB16 with a 1 s time base.",
               "TIMB1...TIMB16",
               false,
               "0...999999",
               {},
               {{"SET TIMB2 = 500", "write 500 into timer TIMB2"},
                {"SET $D8 = TIMB2", "store timer TIMB2 in Modbus register $D8"}}});
  // The example is a whole program. The handler label INT_IN1: comes after END, so the main
  // program never runs into it and only the interrupt enters it.
  e.push_back(
      {"CFGINT_IN",
       "Interrupt mode of input n (handled under the label INT_INn: or HARDINT_INn:).",
       "CFGINT_IN1...CFGINT_INX",
       false,
       {},
       {"0 (OFF) - interrupt off", "1 (RIS) - rising edge", "2 (FALL) - falling edge", "3 (RIS_FALL) - both edges"},
       {{"SET CFGINT_IN1 = RIS", "interrupt on the rising edge of input 1"},
        {"SET CFGINT_IN2 = OFF", "switch the interrupt of input 2 off"},
        {"DELAY 10", "the program works; the interrupt also comes during DELAY"},
        {"END", "end of the program"},
        {"INT_IN1:", "handler of the interrupt of input 1"},
        {"SET OUT1 = 1", "switch output 1 on"},
        {"RETURN", "back to the interrupted place"}}});
  // CFGINT_MODBUS and CFGINT_TICK list 4 (HIGH) as their on value, not 1 as the edge modes of
  // CFGINT_IN would suggest.
  e.push_back({"CFGINT_MODBUS",
               "Interrupt when user registers 0...500 are written over Modbus (handled under the label INT_MODBUS:).",
               "---",
               false,
               {},
               {"0 (OFF) - interrupt off", "4 (HIGH) - interrupt on"},
               {{"SET CFGINT_MODBUS = HIGH", "switch the Modbus write interrupt on"},
                {"DELAY 10", "the program works; the interrupt also comes during DELAY"},
                {"END", "end of the program"},
                {"INT_MODBUS:", "handler of the Modbus write interrupt"},
                {"SET $I10 = $I10 + 1", "count the writes in Modbus register $I10"},
                {"RETURN", "back to the interrupted place"}}});
  e.push_back({"CFGINT_TICK",
               "Cyclic interrupt every 10 ms (handled under the label INT_TICK:).",
               "---",
               false,
               {},
               {"0 (OFF) - interrupt off", "4 (HIGH) - interrupt on"},
               {{"SET CFGINT_TICK = HIGH", "switch the 10 ms interrupt on"},
                {"DELAY 1", "in 1 s the interrupt comes 100 times"},
                {"SET CFGINT_TICK = OFF", "switch the cyclic interrupt off"},
                {"END", "end of the program"},
                {"INT_TICK:", "handler of the 10 ms interrupt"},
                {"SET $I10 = $I10 + 1", "count the interrupts in Modbus register $I10"},
                {"RETURN", "back to the interrupted place"}}});
  // The values are named constants with no numbers, so each value line starts with the constant.
  e.push_back({"MEM_RETENT_CTRL",
               "Moves user memory 500...998 to or from the non-volatile memory.",
               "---",
               false,
               {},
               {"MEM_READ - read user memory back from the non-volatile memory",
                "MEM_SAVE - save user memory to the non-volatile memory", "MEM_RESET - clear user memory"},
               {{"SET MEM_RETENT_CTRL = MEM_SAVE", "save registers 500...998 to the non-volatile memory"},
                {"SET MEM_RETENT_CTRL = MEM_READ", "restore registers 500...998 from the non-volatile memory"}}});
  return e;
}

// ELSE: the memo shows nothing for it, the page explains it.
CommandHelpEntry ElseEntry(Language lang) {
  if (lang == Language::English) {
    return {{"ELSE"},
            {"Alternative branch of IF: the lines up to ENDIF run when the condition of IF does not hold."},
            {{"IF IN1 = 1", "if input 1 is high"},
             {"VABS 100", "move at velocity 100"},
             {"ELSE", "otherwise"},
             {"BRAKE", "brake to velocity 0"},
             {"ENDIF", "end of IF"}},
            {}};
  }
  // Any language other than English gets the Polish text.
  return {{"ELSE"},
          {"Druga gałąź instrukcji IF: linie do ENDIF wykonują się, gdy warunek IF nie jest spełniony."},
          {{"IF IN1 = 1", "jeśli wejście 1 jest w stanie wysokim"},
           {"VABS 100", "ruch z prędkością 100"},
           {"ELSE", "w przeciwnym razie"},
           {"BRAKE", "hamowanie do prędkości 0"},
           {"ENDIF", "koniec instrukcji IF"}},
          {}};
}

// The registers without a memo entry, described as the controller model of
// the simulator (src/sim) implements them.
std::vector<RegisterHelpEntry> ExtraRegisterEntries(Language lang) {
  // Unlike the memo lists, one builder serves both languages. en picks each text, while keys,
  // parameters, readOnly flags and example code are shared.
  std::vector<RegisterHelpEntry> e;
  const bool en = lang == Language::English;
  // POWER and POWRED both range over 0...100 percent; for POWRED, 0 means no automatic reduction
  // rather than zero current.
  e.push_back({"POWER",
               en ? "Motor current, in percent of the drive's maximum current (the current set in the configuration)."
                  : "Prąd silnika w procentach prądu maksymalnego napędu (prąd ustawiany w konfiguracji).",
               "---",
               false,
               "0...100 [%]",
               {},
               {{"SET POWER = 80", en ? "motor current 80 %" : "prąd silnika 80 %"},
                {"SET $R14 = POWER", en ? "store the motor current in Modbus register $R14"
                                        : "zapis prądu silnika do rejestru Modbus $R14"}}});
  e.push_back(
      {"POWRED",
       en ? "Reduced current at standstill, in percent of the maximum current; 0 - no automatic reduction."
          : "Prąd zredukowany w spoczynku w procentach prądu maksymalnego; 0 - bez automatycznej redukcji.",
       "---",
       false,
       "0...100 [%]",
       {},
       {{"SET POWRED = 30", en ? "reduce the current to 30 % at standstill" : "redukcja prądu do 30 % w spoczynku"},
        {"SET POWRED = 0", en ? "no automatic current reduction" : "bez automatycznej redukcji prądu"}}});
  // POSGEN, XERROR and VERROR are read-only, so their examples only read them.
  e.push_back({"POSGEN",
               en ? "Position produced by the motion generator (the set position of the current move)."
                  : "Pozycja wytworzona przez generator ruchu (pozycja zadana bieżącego ruchu).",
               "---",
               true,
               en ? "position in axis units [u]" : "pozycja w jednostkach osi [j]",
               {},
               {{"SET $R18 = POSGEN", en ? "store the generated position in Modbus register $R18"
                                         : "zapis pozycji z generatora do rejestru Modbus $R18"}}});
  e.push_back({"XERROR",
               en ? "Position error: the difference between the set and the actual position."
                  : "Błąd pozycji: różnica między pozycją zadaną a rzeczywistą.",
               "---",
               true,
               en ? "position in axis units [u]" : "pozycja w jednostkach osi [j]",
               {},
               {{"SET $R20 = XERROR", en ? "store the position error in Modbus register $R20"
                                         : "zapis błędu pozycji do rejestru Modbus $R20"},
                {"WAIT XERROR < 1",
                 en ? "wait until the position error is below 1" : "czekaj, aż błąd pozycji spadnie poniżej 1"}}});
  e.push_back({"VERROR",
               en ? "Velocity error: the difference between the set and the actual velocity."
                  : "Błąd prędkości: różnica między prędkością zadaną a rzeczywistą.",
               "---",
               true,
               en ? "velocity in axis units per second [u/s]" : "prędkość w jednostkach osi na sekundę [j/s]",
               {},
               {{"SET $R22 = VERROR", en ? "store the velocity error in Modbus register $R22"
                                         : "zapis błędu prędkości do rejestru Modbus $R22"}}});
  // CFGINT_TICK_100MS and CFGINT_TICK_1000MS follow the CFGINT_TICK pattern: 0/4 values, and a
  // handler label placed after END.
  e.push_back(
      {"CFGINT_TICK_100MS",
       en ? "Cyclic interrupt every 100 ms (handled under the label INT_TICK_100MS:)."
          : "Przerwanie cykliczne co 100 ms (obsługa pod etykietą INT_TICK_100MS:).",
       "---",
       false,
       {},
       {en ? "0 (OFF) - interrupt off" : "0 (OFF) - przerwanie wyłączone",
        en ? "4 (HIGH) - interrupt on" : "4 (HIGH) - przerwanie włączone"},
       {{"SET CFGINT_TICK_100MS = HIGH", en ? "switch the 100 ms interrupt on" : "włączenie przerwania co 100 ms"},
        {"DELAY 1", en ? "in 1 s the interrupt comes 10 times" : "przez 1 s przerwanie przychodzi 10 razy"},
        {"SET CFGINT_TICK_100MS = OFF", en ? "switch the 100 ms interrupt off" : "wyłączenie przerwania co 100 ms"},
        {"END", en ? "end of the program" : "koniec programu"},
        {"INT_TICK_100MS:", en ? "handler of the 100 ms interrupt" : "obsługa przerwania co 100 ms"},
        {"SET $I10 = $I10 + 1",
         en ? "count the interrupts in Modbus register $I10" : "zliczanie przerwań w rejestrze Modbus $I10"},
        {"RETURN", en ? "back to the interrupted place" : "powrót do przerwanego miejsca"}}});
  e.push_back(
      {"CFGINT_TICK_1000MS",
       en ? "Cyclic interrupt every 1000 ms (handled under the label INT_TICK_1000MS:)."
          : "Przerwanie cykliczne co 1000 ms (obsługa pod etykietą INT_TICK_1000MS:).",
       "---",
       false,
       {},
       {en ? "0 (OFF) - interrupt off" : "0 (OFF) - przerwanie wyłączone",
        en ? "4 (HIGH) - interrupt on" : "4 (HIGH) - przerwanie włączone"},
       {{"SET CFGINT_TICK_1000MS = HIGH", en ? "switch the 1000 ms interrupt on" : "włączenie przerwania co 1000 ms"},
        {"DELAY 5", en ? "in 5 s the interrupt comes 5 times" : "przez 5 s przerwanie przychodzi 5 razy"},
        {"SET CFGINT_TICK_1000MS = OFF",
         en ? "switch the 1000 ms interrupt off" : "wyłączenie przerwania co 1000 ms"},
        {"END", en ? "end of the program" : "koniec programu"},
        {"INT_TICK_1000MS:", en ? "handler of the 1000 ms interrupt" : "obsługa przerwania co 1000 ms"},
        {"SET $I10 = $I10 + 1",
         en ? "count the interrupts in Modbus register $I10" : "zliczanie przerwań w rejestrze Modbus $I10"},
        {"RETURN", en ? "back to the interrupted place" : "powrót do przerwanego miejsca"}}});
  // The parameter gives the numbered forms n = 0...3, and the value written is a register address
  // rather than a mode, with 0 switching the interrupt off.
  e.push_back(
      {"CFGINT_USER_REG",
       en ? "Interrupt on a write to a user register: CFGINT_USER_REGn (n = 0...3) holds the register's address,"
            " a write to it is handled under the label INT_USER_REGn:; 0 switches the interrupt off."
          : "Przerwanie przy zapisie rejestru użytkownika: CFGINT_USER_REGn (n = 0...3) przechowuje adres rejestru,"
            " którego zapis jest obsługiwany pod etykietą INT_USER_REGn:; 0 wyłącza przerwanie.",
       "CFGINT_USER_REG0...CFGINT_USER_REG3",
       false,
       en ? "0 (off) or the address of a user register" : "0 (wyłączone) lub adres rejestru użytkownika",
       {},
       {{"SET CFGINT_USER_REG1 = 100", en ? "interrupt INT_USER_REG1 when user register 100 is written"
                                          : "przerwanie INT_USER_REG1 przy zapisie rejestru użytkownika 100"},
        {"DELAY 10", en ? "the program works; the interrupt also comes during DELAY"
                        : "program pracuje; przerwanie przychodzi też w czasie DELAY"},
        {"SET CFGINT_USER_REG1 = OFF", en ? "switch the interrupt off" : "wyłączenie przerwania"},
        {"END", en ? "end of the program" : "koniec programu"},
        {"INT_USER_REG1:",
         en ? "handler of the interrupt of user register 100" : "obsługa przerwania od rejestru 100"},
        {"SET $I10 = $I10 + 1",
         en ? "count the writes in Modbus register $I10" : "zliczanie zapisów w rejestrze Modbus $I10"},
        {"RETURN", en ? "back to the interrupted place" : "powrót do przerwanego miejsca"}}});
  // TIM completes the timer family with a 1 ms base, beside TIMA at 10 ms and TIMB at 1 s.
  e.push_back({"TIM",
               en ? "Timers TIM1...TIM16 with a 1 ms time base." : "Timery TIM1...TIM16 o podstawie czasu 1 ms.",
               "TIM1...TIM16",
               false,
               "0...999999",
               {},
               {{"SET TIM3 = 0", en ? "write 0 into timer TIM3" : "wpisanie 0 do timera TIM3"},
                {"SET $D10 = TIM3", en ? "store timer TIM3 in Modbus register $D10"
                                       : "zapis stanu timera TIM3 do rejestru Modbus $D10"}}});
  return e;
}

}  // namespace

// The function-local static is built once on the first call, which C++11 makes thread-safe. The
// reference stays valid for the program's life, which the pointers from DocumentCommandEntries
// rely on.
const std::vector<CommandHelpEntry>& CommandHelpEntriesEn() {
  static const std::vector<CommandHelpEntry> entries = BuildCommandEntriesEn();
  return entries;
}

// Built once, like the command list above, so the pointers DocumentRegisterEntries returns into it
// stay valid.
const std::vector<RegisterHelpEntry>& RegisterHelpEntriesEn() {
  static const std::vector<RegisterHelpEntry> entries = BuildRegisterEntriesEn();
  return entries;
}

// Returns pointers, not copies. They point into the static lists and the two static ELSE entries,
// so they stay valid after the call. keys.front() needs every entry to have a key, which holds for
// the English entries built above.
std::vector<const CommandHelpEntry*> DocumentCommandEntries(Language lang) {
  static const CommandHelpEntry elsePl = ElseEntry(Language::Polish);
  static const CommandHelpEntry elseEn = ElseEntry(Language::English);
  const auto& memo = lang == Language::English ? CommandHelpEntriesEn() : CommandHelpEntries();
  std::vector<const CommandHelpEntry*> out;
  for (const auto& entry : memo) {
    out.push_back(&entry);
    // ELSE goes in right after the entry whose first key is "IF"; with no such entry it is left
    // out of the result.
    if (entry.keys.front() == "IF") out.push_back(lang == Language::English ? &elseEn : &elsePl);
  }
  return out;
}

// The order follows kRegisters, not the help lists. Each register-table name takes its memo entry,
// or else its extra entry, or nothing, so a register in neither list has no entry on the page.
std::vector<const RegisterHelpEntry*> DocumentRegisterEntries(Language lang) {
  static const std::vector<RegisterHelpEntry> extraPl = ExtraRegisterEntries(Language::Polish);
  static const std::vector<RegisterHelpEntry> extraEn = ExtraRegisterEntries(Language::English);
  const bool en = lang == Language::English;
  const auto& memo = en ? RegisterHelpEntriesEn() : RegisterHelpEntries();
  const auto& extra = en ? extraEn : extraPl;
  std::vector<const RegisterHelpEntry*> out;
  for (const auto& reg : kRegisters) {
    auto find = [&](const std::vector<RegisterHelpEntry>& list) -> const RegisterHelpEntry* {
      // Names compare exactly, and both lists are searched linearly for each register.
      auto it = std::find_if(list.begin(), list.end(), [&](const RegisterHelpEntry& e) { return e.key == reg.name; });
      return it == list.end() ? nullptr : &*it;
    };
    // The memo entry wins when both lists hold the same key.
    if (const RegisterHelpEntry* m = find(memo)) {
      out.push_back(m);
    } else if (const RegisterHelpEntry* x = find(extra)) {
      out.push_back(x);
    }
  }
  return out;
}

// Searches only the Polish lists; the English lists share their keys, so the anchor is the same on
// both pages. Commands come first, so a word that is both a command key and a register name gets
// "cmd-". For example, "ENDWHILE" matches the second key of the WHILE entry and returns
// "cmd-WHILE". Each call rebuilds both pointer vectors.
std::string LanguageHelpAnchor(std::string_view word) {
  for (const CommandHelpEntry* entry : DocumentCommandEntries(Language::Polish))
    for (auto key : entry->keys)
      if (key == word) return "cmd-" + std::string(entry->keys.front());
  for (const RegisterHelpEntry* entry : DocumentRegisterEntries(Language::Polish))
    if (entry->key == word) return "reg-" + std::string(entry->key);
  // Empty for a word in neither list, so a caller can test empty() to find a word with no entry.
  return {};
}

}  // namespace ktr
