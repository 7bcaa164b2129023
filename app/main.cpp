// TESSARN-16BIT: a full-screen tile map editor for one 100 x 100 map.
#include <allegro.h>

#include "app/app_shell.h"
#include "app/quit_signals.h"

int main()
{
    show_banner();
    init_editor();
    main_loop();
    shutdown_editor();
    end_as_signalled();
    return 0;
}
END_OF_MAIN()
