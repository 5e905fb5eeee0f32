# SPDX-License-Identifier: MIT
# Tests of the game: the engine and the main loop stepped in memory (unit), and
# the built game driven on its own X server (e2e).

# The end-to-end tests' helper: screenshots against the artwork, seeded games
# computed with the board's code, the window's close message.
add_executable(olho e2e/olho.cpp)
target_link_libraries(olho PRIVATE regras sem_palpites sgif plataforma X11::X11)
# Building the tests builds what they run: the game and its artwork.
add_dependencies(olho brastavel arte)

# A game started by the first version's calls alone, for the test of that name.
add_executable(arranque_primeira_versao e2e/arranque_primeira_versao.cpp)
target_link_libraries(arranque_primeira_versao PRIVATE jogo)
add_dependencies(olho arranque_primeira_versao)

set(BRASTAVEL_E2E arranque tamanhos jogada vitoria derrota fecha falta opcoes pontuacoes
    escolhas nao_guardada entrada ecra medidas xft_dpi corrida sem_ecra antigos teclado sem_palpites
    escala continua primeira_versao destruida guarda notas pausa repete redimensiona foco repeticao
    registos personalizado interrogacoes iniciais idioma arranque_primeira_versao)
foreach(nome ${BRASTAVEL_E2E})
  add_test(NAME e2e_${nome} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${nome}.sh)
  set_tests_properties(e2e_${nome} PROPERTIES LABELS e2e TIMEOUT 300
    ENVIRONMENT "BRASTAVEL=$<TARGET_FILE:brastavel>;OLHO=$<TARGET_FILE:olho>;VOREL=${CMAKE_BINARY_DIR}/vorel;PRIMEIRA_VERSAO=$<TARGET_FILE:arranque_primeira_versao>")
endforeach()
# The 26 starts of the choices' round trips take longest: started first, the
# other tests share the second core meanwhile (a fresh tree has no timings).
set_tests_properties(e2e_escolhas PROPERTIES COST 1000)
# The no-guess games played off the screen come next.
set_tests_properties(e2e_sem_palpites PROPERTIES COST 900)

# The main loop stepped in memory with the engine drawing the real artwork.
add_executable(test_jogo test_jogo.cpp)
target_link_libraries(test_jogo PRIVATE jogo sgif GTest::gtest)
target_compile_definitions(test_jogo PRIVATE BRASTAVEL_ARTE_DIR="${CMAKE_BINARY_DIR}/vorel"
                           BRASTAVEL_LOCALE_DIR="${CMAKE_BINARY_DIR}/locale")
add_dependencies(test_jogo arte catalogos)
brastavel_unit_test(test_jogo)

# A caller written to the first version's interface, in memory with the
# generated artwork: it compiles only while those forms do.
add_executable(test_primeira_interface test_primeira_interface.cpp)
target_link_libraries(test_primeira_interface PRIVATE jogo sgif GTest::gtest)
target_compile_definitions(test_primeira_interface PRIVATE BRASTAVEL_ARTE_DIR="${CMAKE_BINARY_DIR}/vorel")
add_dependencies(test_primeira_interface arte)
brastavel_unit_test(test_primeira_interface)

# The key table against --help, the manual page and the README. Links only
# the shell's key table and command line: no board, no display.
add_executable(test_teclas test_teclas.cpp)
target_link_libraries(test_teclas PRIVATE jogo GTest::gtest_main)
target_compile_definitions(test_teclas PRIVATE BRASTAVEL_FONTE="${CMAKE_SOURCE_DIR}")
brastavel_unit_test(test_teclas)

# A game recorded through the main loop, replayed, and written as a GIF that
# giflib decodes back to the replay's screens.
add_executable(test_repeticao_gif test_repeticao_gif.cpp)
target_link_libraries(test_repeticao_gif PRIVATE jogo sgif GIF::GIF GTest::gtest_main)
target_compile_definitions(test_repeticao_gif PRIVATE BRASTAVEL_ARTE_DIR="${CMAKE_BINARY_DIR}/vorel")
add_dependencies(test_repeticao_gif arte)
brastavel_unit_test(test_repeticao_gif)
