// The program's entry: the start-up code runs the program's WinMain; the guardian of a protected
// saver checks passwords with the program's own scramble.
#include "app/program.h"
#include "password.h"

int main(int argc, char** argv) { return platform::app::Main(argc, argv, WinMain, ConvertString); }
