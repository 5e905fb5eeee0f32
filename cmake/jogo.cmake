# SPDX-License-Identifier: MIT
# The game: the graphics engine and the application shell, on top of the board
# and the rules of play (tabuleiro), the GIF module (sgif) and the platform
# layer (janela).
find_package(X11 REQUIRED)

# The platform layer: the window and the X11 work Allegro 4 has no call for.
# It knows nothing of the game; the engine and the shell call it.
add_library(janela STATIC src/janela_x11.cpp src/janela_xft.cpp)
target_include_directories(janela PUBLIC src)
target_link_libraries(janela PUBLIC PkgConfig::ALLEGRO X11::X11)

find_package(PNG REQUIRED)
add_library(motor STATIC src/motor_grafico.cpp src/motor_artes.cpp src/icone_janela.cpp
            src/reamostra.cpp)
target_include_directories(motor PUBLIC src)
target_link_libraries(motor PUBLIC tabuleiro sgif janela PRIVATE escala PNG::PNG)

add_executable(brastavel src/vorel7.cpp src/entrada.cpp)
target_link_libraries(brastavel PRIVATE motor escala sem_palpites)

# The shell without its entry point, so a test can step the main loop.
add_library(jogo_sem_main STATIC src/vorel7.cpp src/entrada.cpp)
target_compile_definitions(jogo_sem_main PRIVATE BRASTAVEL_SEM_MAIN)
target_link_libraries(jogo_sem_main PUBLIC motor escala sem_palpites)

# The artwork (target `arte`, tools/) is drawn at build time; the game is not
# usable without it. Target names are resolved at generation, so the target
# may be defined after this file.
add_dependencies(brastavel arte)
