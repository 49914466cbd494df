/* The floor of a register search: a C program that links only the C library,
   reads the register file given once from its start to its end and ends. The
   register benchmark runs it beside the program's whole searches. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char block[1 << 16];
    if (argc < 2) return 2;
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) return 1;
    while (read(fd, block, sizeof block) > 0) {
    }
    close(fd);
    return 0;
}
