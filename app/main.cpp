// TESSARN-16BIT: a full-screen tile map editor for one 100 x 100 map.
#include <allegro.h>

#include "app/app_shell.h"

int main()
{
    show_banner();
    init_editor();
    main_loop();
    shutdown_editor();
    return 0;
}
END_OF_MAIN()
