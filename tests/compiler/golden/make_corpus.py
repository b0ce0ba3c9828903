#!/usr/bin/env python3
"""Writes the ZML programs of the compiler's golden corpus (*.prg, Windows-1250,
CR LF). The expected console output and compiled files beside them were
recorded once with zmlc (record_expected.sh) and must not change when the
compiler is reworked; rerun this script only to add programs, never to
"fix" an expectation."""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

KEYWORDS = ["SET", "IF", "ELSE", "ENDIF", "WAIT", "WHILE", "ENDWHILE", "SWITCH", "CASE", "ENDSWITCH",
            "DELAY", "JUMP", "RETURN", "END", "PULSE", "PROGRESET", "MEM_COPY", "MEM_SET", "HOME", "VABS",
            "VREL", "PABS", "PREL", "BRAKE", "STOP", "WAITPOS"]
WRITABLE = ["OUT1", "OUTPUTS", "MOT", "ACC", "DEC", "VMAX", "LIML", "LIMR", "POS", "POWER", "POWRED", "ENC",
            "CFGINT_IN3", "CFGINT_MODBUS", "CFGINT_TICK", "CFGINT_TICK_100MS", "CFGINT_TICK_1000MS",
            "CFGINT_USER_REG2", "TIM4", "TIMA16", "TIMB1", "MEM_RETENT_CTRL", "OUT248", "OUT007"]
READONLY = ["IN1", "INPUTS", "AIN2", "STATUS", "VACT", "POSGEN", "XERROR", "VERROR", "XENC", "IN31"]
COMPARE = ["<", "=", ">", ">=", "<=", "!=", "&&", "||"]
EXPR = ["+", "-", "*", "/", "%", "!", ">>", "<<", "||", "&&"]
FUNCS = ["min", "max", "sqrt", "sin", "cos", "tg", "ctg", "asin", "acos", "MODBUSR_IN", "MODBUSR_OUT",
         "MODBUSR_I", "MODBUSR_DI", "MODBUSR_W", "MODBUSR_DW", "MODBUSR_REAL"]
CONSTANTS = ["OFF", "ON", "OPEN", "CLOSE", "M_OFF", "M_ON", "M_SPEED", "M_POS_SEARCH", "M_POS_OK", "M_POS_ERROR",
             "M_HOMING", "M_FAULT", "M_POS_CORRECTION", "M_POS_LIM_L", "M_POS_LIM_R", "RIS", "FALL", "RIS_FALL",
             "HIGH", "MEM_READ", "MEM_SAVE", "MEM_RESET"]
SOURCES = ["IN%d" % i for i in range(1, 32)] + ["MODBUS", "TICK", "TICK_100MS", "TICK_1000MS", "USER_REG0",
                                                 "USER_REG1", "USER_REG2", "USER_REG3"]
NUMBERS = ["0", "1", "-1", "7", "250", "1500", "-32768", "65535", "16777215", "-16777215", "0.5", "12.25", "-0.125",
           "3.", "0x1F", "0xFF", "0xffffff", "0x0", "00012", "-0", "0.1", "123456.7", "9999999", "8388607.5",
           "16777215.4", "1.00000001", "0.0000001"]
MODBUS = ["$b1", "$B2", "$R10", "$D20", "$I30", "$I0", "$I65535", "$I99999", "$R0x10"]


def write(name, lines):
    data = "\r\n".join(lines).encode("cp1250")
    with open(os.path.join(HERE, name + ".prg"), "wb") as f:
        f.write(data)


def full_program():
    """About 2000 lines using every command, register, operator, function,
    constant, interrupt source and comment form; compiles without error."""
    rnd = random.Random(7)
    lines = ["// Program testowy: każda komenda, rejestr i operator (zażółć gęślą jaźń)",
             "/* blok komentarza",
             "   SET OUT1 = 1 nie jest kompilowane",
             "*/",
             "#PREDKOSC 1500",
             "#LIMIT 100",
             "#WYJSCIE OUT2",
             "#ZADANA VMAX",
             "#ULAMEK 0.75"]
    variables = ["V%d" % i for i in range(40)] + ["LICZNIK", "@TEMP", "_X", "A_B", "OUTPUTS1", "ILOSC"]
    for v in variables:
        lines.append("SET %s = %s" % (v, rnd.choice(NUMBERS[:12])))
    lines.append("START:")
    records = len(variables)
    labels = ["START"]
    block = 0

    def operand():
        pool = rnd.choice([NUMBERS, MODBUS, WRITABLE + READONLY, variables, CONSTANTS, ["PREDKOSC", "LIMIT",
                                                                                      "ZADANA", "ULAMEK"]])
        return rnd.choice(pool)

    while len(lines) < 1900:
        n = block
        block += 1
        label = "L%d" % n
        chunk = []
        chunk.append(label + ":")
        chunk.append("IF %s %s %s" % (operand(), rnd.choice(COMPARE), operand()))
        chunk.append("SET %s = %s" % (rnd.choice(WRITABLE + variables + MODBUS), operand()))
        chunk.append("ELSE")
        chunk.append("  SET %s = %s %s %s // infix" % (rnd.choice(variables), operand(), rnd.choice(EXPR),
                                                       operand()))
        chunk.append("ENDIF")
        chunk.append("WHILE %s %s %s" % (operand(), rnd.choice(COMPARE), operand()))
        chunk.append("\tSET %s = %s(%s, %s)" % (rnd.choice(variables), rnd.choice(FUNCS), operand(), operand()))
        chunk.append("  SET %s = %s(%s)" % (rnd.choice(variables), rnd.choice(FUNCS[:9]), operand()))
        chunk.append("ENDWHILE")
        chunk.append("SWITCH %s" % operand())
        for k in range(rnd.randint(0, 3)):
            chunk.append("CASE %s" % rnd.choice(NUMBERS[:8] + CONSTANTS))
            chunk.append("VABS %s" % rnd.choice(NUMBERS[:12] + ["PREDKOSC", "V1", "$I4", "AIN1"]))
        chunk.append("ENDSWITCH")
        chunk.append("WAIT %s %s %s" % (operand(), rnd.choice(COMPARE), operand()))
        chunk.append("DELAY %s" % rnd.choice(["0.1", "1", "V2", "$R5", "ULAMEK", "0x2"]))
        chunk.append("PULSE(OUT%d, %s)" % (rnd.randint(0, 248), rnd.choice(["0.5", "2", "V3", "ULAMEK"])))
        chunk.append("MEM_COPY(%d, %d, %s)" % (rnd.randint(0, 999), rnd.randint(0, 999), rnd.choice(["10", "V4"])))
        chunk.append("MEM_SET(%d, %s, %d)" % (rnd.randint(0, 999), rnd.choice(["0", "-7", "0x10", "V5"]),
                                              rnd.randint(1, 64)))
        chunk.append("%s %s" % (rnd.choice(["HOME", "VABS", "VREL", "PABS", "PREL"]),
                                rnd.choice(NUMBERS + ["PREDKOSC", "V6", "$I7", "AIN1", "POS"])))
        chunk.append(rnd.choice(["BRAKE", "STOP", "WAITPOS", "BRAKE 5", "PROGRESET"]))
        chunk.append("/* komentarz */ SET V7 = 1")
        chunk.append("SET V8 = 2 /* otwarty")
        chunk.append("  ciało komentarza SET X = ")
        chunk.append("koniec */ tekst")
        chunk.append("%s = %s" % (rnd.choice(variables[:10] + WRITABLE), operand()))  # implicit SET
        chunk.append("  ")
        chunk.append("JUMP %s" % rnd.choice(labels + [label]))
        chunk.append("SET WYJSCIE = ON")
        chunk.append("SET ZADANA = PREDKOSC")
        labels.append(label)
        lines.extend(chunk)
        records += sum(1 for l in chunk if not l.endswith(":") and l.strip() and "ciało" not in l
                       and "koniec" not in l)
        if len(labels) >= 100:
            break
    # Interrupt handlers, every source once across soft and hard labels.
    lines.append("END")
    for i, src in enumerate(SOURCES):
        hard = i % 3 == 0
        name = ("HARDINT_" if hard else "INT_") + src
        lines.append(name + ":")
        lines.append("SET OUTPUTS = %d" % i)
        lines.append("JUMP START" if hard else "RETURN")
    for reg in READONLY:
        lines.append("SET V9 = %s" % reg)
    for kw in ["PROGRESET", "END", "RETURN"]:
        lines.append(kw)
    lines.append("SET V10 = V10 + 1")
    while len(lines) < 2000:
        lines.append("SET V%d = V%d * 3" % (len(lines) % 40, (len(lines) + 1) % 40))
    return lines[:2000]


def error_program():
    """Every error the compiler reports, and warnings, line by line."""
    return [
        "SET A = 1",
        "SET B = A",
        "#ON 5",             # 9
        "#SET 1",            # 9 keyword
        "#OUT 1",            # 9 register
        "#A-B 1",            # 9 forbidden
        "#START 1",          # 9 label name
        "set OUT1 = 1",      # 12
        "X = 5",             # 12, X created
        "X = 5",             # implicit SET
        "ENDIF 1",           # 14
        "SET #Q = 1",        # 15
        "SET $A = 1",        # 15
        "SET SET = 1",       # 16
        "SET OUT = 1",       # 16
        "SET OUT1 = NIC",    # 17
        "12:",               # 19
        "END:",              # 20
        "START:",
        "START:",            # 22
        "JUMP NIGDZIE",      # 25
        "JUMP",              # 25
        "SET 5 = X",         # 26
        "SET OUT249 = 1",    # 26
        "SET X = A ? B",     # 26
        "SET X",             # 28
        "SET X = 1 + 2 3",   # 28
        "IF IN1 = 1 && IN2 = 1",  # 28
        "SWITCH",            # 28
        "CASE 1 2",          # 28
        "PULSE(OUT1)",       # 28
        "MEM_COPY(1, 2)",    # 28
        "VABS MOJA",         # 28
        "VABS M1 AIN2",      # 28
        "SET X = 16777216",  # 31
        "SET X = -16777216", # 31
        "SET X = 0x1000000", # 31
        "SET X = 99999999999999999999999999999999999999",  # 31
        "SET X = $X5",       # 32
        "SET X = $I1.5",     # 32
        "SET X = $Ia",       # 32
        "SET OUT1 + 1 2",    # 33
        "WAIT 1 ? 2",        # 34
        "IF A & B",          # 34
        "SET POS0 = 1",      # 40
        "IF POS0 = 1",       # 17
        "SET IN1 = 1",       # 44
        "SET STATUS = 1",    # 44
        "DELAY 0,5",         # 50
        "SET X = 1,5",       # 50
        "PULSE(OUT1, 0,5)",  # 28
        "SET X = 5a",        # 50
        "SET " + "L" * 41 + " = 1",  # 51
        "MEM_SET(200, 0.5, 64)",     # 53
        "PULSE(IN1, 2)",     # 56
        "DELAY",             # unidentified
        "VABS",              # unidentified
        "SET X = 1.2.3",     # unidentified
        "SET X = 0x",        # unidentified
        "SET X = Y-5",       # 26
        "INT_IN99:",         # 20 (no such source)
        "HARDINT_IN2:",
        "RETURN",            # 54
        "INT_IN3:",
        "RETURN",
        "ELSE",              # 48 at link time
        "SET ŻÓŁW = 1",      # non-ASCII name
        "SET NOWA_ZMIENNA = 3",
        "NOWA_ZMIENNA = 4",
        "\t",
        "SET X = 1\tSET",
        "()",
        ",",
        "SET OUTPUTS1 = 7",
        "SET OUT1 = OUTPUTS1 ! 0",
        "#X Y",
        "SET X = 1",
        "#SPEED VMAX",
        "SET SPEED = 10",
        "IF 1 = 1",
        "KONIEC:",           # 21
    ]


def structure_programs():
    return {
        "blocks_missing_endif": ["IF IN1 = 1", "WHILE IN2 = 1", "ENDWHILE", "IF IN3 = 1", "ENDIF", "END"],
        "blocks_missing_endwhile": ["WHILE IN2 = 1", "IF IN3 = 1", "ENDIF", "END"],
        "blocks_extra_endwhile": ["ENDWHILE", "END"],
        "blocks_two_else": ["IF IN1 = 1", "ELSE", "ELSE", "ENDIF"],
        "blocks_nested_ok": ["IF IN1 = 1", "ELSE", "IF IN2 = 1", "ENDIF", "ELSE", "ENDIF",
                             "SWITCH IN1", "CASE 0", "SET OUT1 = 1", "CASE 1", "SET OUT1 = 0", "ENDSWITCH",
                             "SWITCH IN2", "ENDSWITCH", "SWITCH IN3", "CASE 1", "END"],
        "blocks_nested_switch": ["SWITCH IN1", "CASE 0", "SWITCH IN2", "ENDSWITCH", "ENDSWITCH"],
        "comments": ["/* start", "SET OUT1 = 1", "*/", "SET OUT2 = 1 /* note */", "SET OUT3 = 1 /* open",
                     "SET OUT4 = 1", "SET OUT5 = 1 */ SET OUT6 = 1", "// SET OUT7 = 1", "SET OUT8 = 1 // c",
                     "   /* x */", "SET OUT9 = 1", "/* unterminated"],
        "empty": [""],
        "labels_many": sum([["ET%d:" % i, "SET OUT1 = %d" % (i % 2)] for i in range(131)], []) +
                       ["JUMP ET0", "JUMP ET127", "JUMP ET128", "JUMP ET130"],
        "variables_many": ["SET W%d = %d" % (i, i) for i in range(130)] + ["SET OUT1 = W127", "SET OUT1 = W128"],
        "instructions10_limit": ["SET OUT1 = 1"] * 9 + ["L:", "END", "END", "END", "JUMP L"],
        "instructions10_exact": ["L:", "SET A = 1", "INT_TICK:", "SET A = A + 1", "RETURN"] + ["END"] * 4 +
                                ["M:", "JUMP M", "JUMP L"],
        # A definition named like a label further down: refused once every
        # label is known, so the lines after it read differently.
        "definition_later_label": ["#FOO 5", "SET X = FOO", "FOO:", "SET Y = FOO", "JUMP FOO", "#BAR 1",
                                   "SET Z = 1", "BAR:", "Z = BAR", "X = 2", "#BAZ 3", "SET W = BAZ", "END"],
        "interrupt_duplicates": ["END", "INT_IN1:", "SET OUT1 = 1", "RETURN", "INT_IN1:", "RETURN", "L:",
                                 "JUMP L", "L:", "SET OUT2 = 1", "HARDINT_TICK:", "JUMP L", "INT_NOWHERE:",
                                 "JUMP HARDINT_TICK"],
        "implicit_set_chain": ["SET A = 1", "A = 2", "B = A", "B = 3", "SET B = 4", "B = B * 2", "OUTPUTS = A",
                               "A = OUT1", "#C A", "C = 5", "SET D = C", "D = D", "IN1 = 1", "E = sqrt(A)",
                               "SET F = max(A, B)", "F = 1", "END"],
    }


def random_program(seed, count):
    """Token soup from the whole vocabulary: mostly wrong lines, every path of
    the scanner and the encoder."""
    rnd = random.Random(seed)
    words = (KEYWORDS + WRITABLE + READONLY + COMPARE + EXPR + FUNCS + CONSTANTS + NUMBERS + MODBUS +
             ["V1", "V2", "NOWA", "=", "=", "=", "(", ")", ",", ":", "//", "/*", "*/", "#DEF", "DEF", "L1", "L2",
              "INT_TICK", "HARDINT_MODBUS", "INT_", "OUT", "AIN", "TIMA17", "OUT1.5", "$", "$I", "-", "0,5",
              "1,5", "\t", "ĄĘ", "$I-5", "x" * 41, "0x", "1.2.3", "1e5", "+5", "-x"])
    lines = ["SET V1 = 1", "SET V2 = 2", "L1:", "L2:"]
    while len(lines) < count:
        k = rnd.choice([1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6])
        parts = [rnd.choice(words) for _ in range(k)]
        sep = rnd.choice([" ", " ", " ", "", "  "])
        lines.append(sep.join(parts))
    return lines


def main():
    write("full_2000", full_program())
    write("errors", error_program())
    for name, lines in structure_programs().items():
        write(name, lines)
    write("random_2000", random_program(11, 2000))
    # The full program with a definition named like a later label near the top.
    slow = full_program()
    slow.insert(5, "#L3 7")
    write("slowpath_2000", slow[:2000])
    write("random_small", random_program(12, 300))


if __name__ == "__main__":
    main()
