SET A = 1
A = 2
B = A
B = 3
SET B = 4
B = B * 2
OUTPUTS = A
A = OUT1
#C A
C = 5
SET D = C
D = D
IN1 = 1
E = sqrt(A)
SET F = max(A, B)
F = 1
END