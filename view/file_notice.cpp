/*
 * Copies the notice box from the editor's art, then writes its text twice, a black shadow under
 * the light copy.
 */
#include "view/file_notice.h"

#include "view/frame_state.h"

void draw_notice(BITMAP *picture, const notice_view &n)
{
    BITMAP *box = static_cast<BITMAP *>(editor_data[NOTICE_BOX].dat);
    blit(box, picture, 0, 0, NOTICE_X, NOTICE_Y, NOTICE_W, NOTICE_H);
    textout(picture, font, n.text, NOTICE_TEXT_X + 1, NOTICE_TEXT_Y + 1, BLACK);
    textout(picture, font, n.text, NOTICE_TEXT_X, NOTICE_TEXT_Y, LIGHT_TEXT);
}
