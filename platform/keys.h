// Virtual-key codes: the values the framework's keyboard handling uses (the Windows virtual-key
// numbering), and the one table that maps SDL's keys onto them.
#ifndef ZZ_PLATFORM_KEYS_H
#define ZZ_PLATFORM_KEYS_H

namespace plat {

enum VirtualKey {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
    VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_INSERT = 45, VK_DELETE = 46,
    // '0'..'9' are 48..57 and 'A'..'Z' 65..90, their ASCII codes.
    VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110,
    VK_DIVIDE = 111, VK_F1 = 112, VK_F12 = 123,
    VK_OEM_1 = 186, VK_OEM_PLUS = 187, VK_OEM_COMMA = 188, VK_OEM_MINUS = 189, VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191, VK_OEM_3 = 192, VK_OEM_4 = 219, VK_OEM_5 = 220, VK_OEM_6 = 221, VK_OEM_7 = 222,
};

// SDL keycode (SDL_Keycode) to virtual-key code; 0 for keys the program does not know.
int VirtualKeyFromSDL(int sdlKeycode);

}  // namespace plat

#endif
