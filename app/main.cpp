// TESSARN-16BIT: a full-screen tile map editor for a game's levels.
#include <allegro.h>

#include <csignal>

#include "app/app_shell.h"
#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/quit_signals.h"

int main(int argc, char **argv)
{
    // A file size limit then fails a write, which is reported and retried,
    // instead of the signal ending the run with its temp file left.
    std::signal(SIGXFSZ, SIG_IGN);
    const command_line line = parse_command_line(argc, argv);
    const int answered = answer_without_editing(line);
    if (answered >= 0)
        return answered;
    show_banner(line.map_file);
    init_editor(line.scale, line.map_file);
    main_loop();
    const int code = shutdown_editor();
    end_as_signalled();
    return code;
}
END_OF_MAIN()
