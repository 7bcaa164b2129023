#include "input/press_latch.h"

#include <allegro.h>

#include <atomic>
#include <mutex>

#include "input/input_mode.h"

namespace {

constexpr int KEY_RELEASED_BIT = 0x80;  // set in a low-level scancode for a release
constexpr int SCANCODE_MASK = 0x7f;
constexpr int MOUSE_PRESSES_KEPT = 1024;  // mouse presses that can wait for a pass: many seconds of clicks at a slow editor's pace
constexpr int BUTTON_FLAGS = MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_RIGHT_UP |
                             MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MIDDLE_UP;

// Where the buttons were let go, for the pass that sees them held last.
struct mouse_release {
    bool due;  // let go, and no pass has seen them held there yet
    int x, y;  // mouse_x and mouse_y at the release, screen pixels
};

struct mouse_press {
    int buttons;            // mouse_b just after the press
    int x, y;               // mouse_x and mouse_y at the press, screen pixels
    mouse_release release;  // its release, once it came
};

// What the callbacks saw, written on the library's thread and read by the
// pass, always under latch_lock.
struct latched_input {
    bool key_held[KEY_MAX];                    // as the callbacks last told
    int key_presses[KEY_MAX];                  // presses no pass has taken yet, 0 up
    int buttons;                               // mouse_b as the mouse callback last told
    mouse_press presses[MOUSE_PRESSES_KEPT];   // mouse presses no pass has taken yet, oldest at first_press
    int first_press;                           // index into presses, 0..MOUSE_PRESSES_KEPT - 1
    int press_count;                           // 0..MOUSE_PRESSES_KEPT
    mouse_release release;                     // of the press the passes took last
};

std::mutex latch_lock;
latched_input latched{};
std::atomic<void (*)(int)> key_listener{nullptr};  // told of each key event after the latch, null for none

// The pass's view, on the pass's own thread only.
bool latch_installed = false;   // the view comes from the latch, not the live state
bool pass_key[KEY_MAX] = {};    // each key as this pass sees it
int pass_buttons = 0;           // mouse_b as this pass sees it
bool pass_took_click = false;   // this pass took a mouse press, at (click_x, click_y)
int click_x = 0;                // screen pixels
int click_y = 0;
int pass_x = 0;                 // the pointer as this pass sees it without a press, screen pixels
int pass_y = 0;

}  // namespace

// A held key's repeats come as further presses with no release between:
// only a press after a release counts.
void latch_key_event(int scancode)
{
    const int k = scancode & SCANCODE_MASK;
    if (k < KEY_MAX) {
        std::lock_guard<std::mutex> hold(latch_lock);
        const bool pressed = !(scancode & KEY_RELEASED_BIT);
        if (pressed && !latched.key_held[k])
            ++latched.key_presses[k];
        latched.key_held[k] = pressed;
    }
    if (void (*listener)(int) = key_listener.load())
        listener(scancode);
}
END_OF_FUNCTION(latch_key_event)

// A press is the buttons going from none to some; a second button added
// to a held one is the same press, as the buttons are compared as a whole.
// A release, the buttons going from some to none, belongs to the last press.
void latch_mouse_event(int flags)
{
    if (!(flags & BUTTON_FLAGS))
        return;
    std::lock_guard<std::mutex> hold(latch_lock);
    const int before = latched.buttons;
    latched.buttons = mouse_b;
    if (before != 0 && mouse_b == 0) {
        const mouse_release r{true, mouse_x, mouse_y};
        if (latched.press_count > 0)
            latched.presses[(latched.first_press + latched.press_count - 1) % MOUSE_PRESSES_KEPT].release = r;
        else
            latched.release = r;
        return;
    }
    if (before != 0 || mouse_b == 0 || latched.press_count == MOUSE_PRESSES_KEPT)
        return;
    const int slot = (latched.first_press + latched.press_count++) % MOUSE_PRESSES_KEPT;
    latched.presses[slot] = {mouse_b, mouse_x, mouse_y, {}};
}
END_OF_FUNCTION(latch_mouse_event)

void install_press_latch()
{
    LOCK_VARIABLE(latched);
    LOCK_FUNCTION(latch_key_event);
    LOCK_FUNCTION(latch_mouse_event);
    {
        std::lock_guard<std::mutex> hold(latch_lock);
        latched = {};
        for (int k = 0; k < KEY_MAX; ++k)
            latched.key_held[k] = key[k] != 0;
        latched.buttons = mouse_b;
    }
    for (bool &down : pass_key)
        down = false;
    pass_buttons = 0;
    pass_took_click = false;
    latch_installed = true;
    keyboard_lowlevel_callback = latch_key_event;
    mouse_callback = latch_mouse_event;
}

void tell_key_events_to(void (*listener)(int scancode)) { key_listener = listener; }

void remove_press_latch()
{
    keyboard_lowlevel_callback = nullptr;
    mouse_callback = nullptr;
    latch_installed = false;
}

namespace {

// The library writes key[] before it calls the callback: a key is held
// once both have told so, and up as soon as either has. A modifier (Shift,
// Ctrl, Alt and the lock keys) is only ever read as held with another key,
// so a press of one counts as held for the pass whatever came after it,
// and it is never seen up between two presses: the other key's press,
// taken in that pass, would lose its chord.
bool key_view(int k)
{
    const bool held = latched.key_held[k] && key[k];
    if (!key[k])
        latched.key_held[k] = false;
    if (latched.key_presses[k] == 0)
        return held;
    if (k >= KEY_MODIFIERS) {
        latched.key_presses[k] = 0;
        return true;
    }
    if (pass_key[k])
        return false;  // a new press of a key seen down: one pass up between the two
    --latched.key_presses[k];
    return true;
}

// While a mode of a held button holds the passes, a key is seen only as
// held or not; its presses wait in the latch for the pass after the mode.
bool key_held_view(int k)
{
    const bool held = latched.key_held[k] && key[k];
    if (!key[k])
        latched.key_held[k] = false;
    return held;
}

// The pointer is read before the buttons: the library tells a release
// before any motion after it, so a button still down at the second read
// was down where the first read found the pointer, and a pick or a
// stroke never reaches a cell the pointer came to once it was let go.
// Buttons let go away from where a pass last saw them held are seen held
// once more, where they were let go, so a stroke or a drag ends where the
// hand ended it however late the pass comes; a quick click, let go where
// it was pressed, needs no such pass.
void take_mouse_press()
{
    const int last_x = pass_took_click ? click_x : pass_x, last_y = pass_took_click ? click_y : pass_y;
    pass_took_click = false;
    pass_x = mouse_x;
    pass_y = mouse_y;
    const mouse_release release = latched.release;
    latched.release.due = false;
    const bool let_go_elsewhere = release.x != last_x || release.y != last_y;
    if (release.due && let_go_elsewhere && pass_buttons != 0) {
        pass_x = release.x;
        pass_y = release.y;
        return;
    }
    if (latched.press_count == 0) {
        pass_buttons = latched.buttons & mouse_b;
        return;
    }
    if (pass_buttons != 0) {
        pass_buttons = 0;
        return;
    }
    const mouse_press &p = latched.presses[latched.first_press];
    latched.first_press = (latched.first_press + 1) % MOUSE_PRESSES_KEPT;
    --latched.press_count;
    pass_buttons = p.buttons;
    pass_took_click = true;
    click_x = p.x;
    click_y = p.y;
    latched.release = p.release;
}

}  // namespace

void take_latched_presses()
{
    if (!latch_installed)
        return;
    std::lock_guard<std::mutex> hold(latch_lock);
    const bool keys_wait = keys_wait_for_mode();
    for (int k = 0; k < KEY_MAX; ++k)
        pass_key[k] = keys_wait ? key_held_view(k) : key_view(k);
    take_mouse_press();
}

void forget_latched_presses()
{
    std::lock_guard<std::mutex> hold(latch_lock);
    for (int &presses : latched.key_presses)
        presses = 0;
    latched.press_count = 0;
    latched.release.due = false;
}

bool key_down(int k) { return latch_installed ? pass_key[k] : key[k] != 0; }

int pass_mouse_x()
{
    if (!latch_installed)
        return mouse_x;
    return pass_took_click ? click_x : pass_x;
}

int pass_mouse_y()
{
    if (!latch_installed)
        return mouse_y;
    return pass_took_click ? click_y : pass_y;
}

int pass_mouse_b() { return latch_installed ? pass_buttons : mouse_b; }
