/*
 * Opens one SDL window, presents a single black frame, reports it on stdout and tears everything
 * down; a failed video start, window or renderer ends it with 1.
 */
#include "engine/app/BareStart.h"

#include <SDL.h>
#include <cstdio>

namespace engine {

int BareFirstPresent(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    // The game's choices: OpenGL, batching, a shown high-density window, vsync.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengl", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    // A null window gives a null renderer, so the one check below catches both failures.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("First frame presented\n");
    // Piped output is usually buffered: unflushed, the line could reach its reader only after the
    // teardown.
    std::fflush(stdout);
    SDL_Event e;
    // Empties the queue without waiting or acting on events, so the window closes straight after.
    while (SDL_PollEvent(&e)) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace engine
