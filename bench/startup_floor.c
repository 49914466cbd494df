/* The floor of a program start: a C program that links only the C library,
   writes one line and ends. The start-up benchmark runs it beside the program. */
#include <stdio.h>

int main(void) {
    puts("orbimeter 2.1");
    return 0;
}
