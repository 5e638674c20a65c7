// The program's entry and its one application object.
#include "app/PlexarApp.h"

CPlexarApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
