// The program's entry: the start-up code runs the program's WinMain.
#include "app/program.h"

int main(int argc, char** argv) { return platform::app::Main(argc, argv, WinMain); }
