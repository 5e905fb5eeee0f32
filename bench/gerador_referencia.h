// SPDX-License-Identifier: MIT
// The no-guess generator as it stood before the work on dense boards, kept
// for the benchmark to measure today's against (gerador_referencia.cpp).
#pragma once

#include <cstdint>

#include "gerador.h"

namespace gerador_referencia {

resultado_gerador gera(int colunas, int linhas, int minas, int coluna, int linha, uint64_t semente,
                       const opcoes_gerador &o = {});

}  // namespace gerador_referencia
