// The line-5 program's entry: the shared application object, switched to line 5.
#include "app/PlexarApp.h"
#include "line5/Line5Program.h"

CPlexarApp theApp;

int main(int argc, char** argv)
{
    SetLine5Program(true);
    return AfxWinMain(argc, argv);
}
