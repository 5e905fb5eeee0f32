# The game: the graphics engine and the application shell, on top of the board
# (tabuleiro) and the GIF module (sgif).
find_package(X11 REQUIRED)

add_library(motor STATIC src/motor_grafico.cpp src/janela_x11.cpp)
target_include_directories(motor PUBLIC src)
target_link_libraries(motor PUBLIC tabuleiro sgif PkgConfig::ALLEGRO X11::X11)

add_executable(brastavel src/vorel7.cpp)
target_link_libraries(brastavel PRIVATE motor)

# The shell without its entry point, so a test can step the main loop.
add_library(jogo_sem_main STATIC src/vorel7.cpp)
target_compile_definitions(jogo_sem_main PRIVATE BRASTAVEL_SEM_MAIN)
target_link_libraries(jogo_sem_main PUBLIC motor)

# The artwork is generated at build time; the game is not usable without it.
# Its target is defined after this file is read, hence the deferred link.
function(brastavel_liga_arte)
  foreach(alvo arte vorel artwork)
    if(TARGET ${alvo})
      add_dependencies(brastavel ${alvo})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brastavel_liga_arte)
