// groebner [OPTION]... [INPUT [OUTPUT]]: see driver/program.h.

#include "driver/program.h"

int main(int argc, char** argv) { return groebner::groebnerMain(argc, argv); }
