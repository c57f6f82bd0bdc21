// termfield_icon: renders the game's SVG icon into the PNG that desktops without SVG support
// show, and checks it came out at the size asked for.
//   termfield_icon icon.svg icon.png 256
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: termfield_icon IN.svg OUT.png SIZE\n");
        return 2;
    }
    int size = std::stoi(argv[3]);
    SDL_Surface* icon = IMG_Load(argv[1]);
    if (!icon) {
        std::fprintf(stderr, "termfield_icon: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // The SVG states its own size; a mismatch means the drawing and the build disagree.
    if (icon->w != size || icon->h != size) {
        std::fprintf(stderr, "termfield_icon: %s is %dx%d, expected %dx%d\n", argv[1], icon->w, icon->h, size,
                     size);
        SDL_FreeSurface(icon);
        return 1;
    }
    int status = IMG_SavePNG(icon, argv[2]);
    if (status != 0) std::fprintf(stderr, "termfield_icon: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(icon);
    return status == 0 ? 0 : 1;
}
