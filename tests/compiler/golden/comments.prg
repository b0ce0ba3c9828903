/* start
SET OUT1 = 1
*/
SET OUT2 = 1 /* note */
SET OUT3 = 1 /* open
SET OUT4 = 1
SET OUT5 = 1 */ SET OUT6 = 1
// SET OUT7 = 1
SET OUT8 = 1 // c
   /* x */
SET OUT9 = 1
/* unterminated