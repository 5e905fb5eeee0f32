// SPDX-License-Identifier: MIT
#include "estatisticas.h"

#include <stdio.h>

#include <vector>

#include "pastas.h"
#include "substituicao.h"

namespace {

const char VERSAO[] = "brastavel-statistics 1";
const char COMENTARIO[] =
    "# columns rows mines mode played won hinted won_unhinted streak best_streak "
    "best_time_ms sum_time_ms best_3bv_per_s_thousandths";
const int N_CAMPOS = 13;

// A decimal integer of at most 12 digits, an optional '-' before it.
bool inteiro(const std::string &t, long long &v) {
  size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  if (t.size() == i || t.size() - i > 12) return false;
  v = 0;
  for (; i < t.size(); i++) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  return true;
}

// The line's fields split at single spaces; false for any other shape.
bool campos(const std::string &linha, long long v[N_CAMPOS]) {
  size_t inicio = 0;
  for (int k = 0; k < N_CAMPOS; k++) {
    size_t fim = linha.find(' ', inicio);
    if ((fim == std::string::npos) != (k == N_CAMPOS - 1)) return false;
    if (fim == std::string::npos) fim = linha.size();
    if (!inteiro(linha.substr(inicio, fim - inicio), v[k])) return false;
    inicio = fim + 1;
  }
  return true;
}

bool entre(long long v, long long a, long long b) { return v >= a && v <= b; }

// Why the figures of one line cannot be (empty when they can).
std::string incoerencia(const chave_tabuleiro &c, const figuras_tabuleiro &f) {
  const long long M = MAX_CONTAGEM_ESTATISTICAS;
  if (!entre(c.colunas, 1, MAX_LADO_ESTATISTICAS) || !entre(c.linhas, 1, MAX_LADO_ESTATISTICAS))
    return "a board side out of range";
  if (!entre(c.minas, 0, static_cast<long long>(c.colunas) * c.linhas - 1))
    return "a mine count out of range";
  if (!entre(f.jogadas, 0, M) || !entre(f.ganhas, 0, f.jogadas)) return "wins beyond the games";
  if (!entre(f.com_pista, 0, f.jogadas)) return "hinted games beyond the games";
  if (!entre(f.ganhas_classificadas, f.ganhas - f.com_pista, f.ganhas) ||
      f.ganhas_classificadas < 0)
    return "unhinted wins out of range";
  if (!entre(f.melhor_serie, 0, f.ganhas) || !entre(f.serie, 0, f.melhor_serie))
    return "a streak out of range";
  bool ha = f.ganhas_classificadas > 0;
  if (ha ? !entre(f.melhor_tempo_ms, 0, M) : f.melhor_tempo_ms != -1)
    return "a best time out of range";
  if (!entre(f.soma_tempos_ms, ha ? f.melhor_tempo_ms * f.ganhas_classificadas : 0,
             ha ? M * f.ganhas_classificadas : 0))
    return "a time sum out of range";
  if (ha ? !entre(f.melhor_bbbv_s_milesimos, 1, M) : f.melhor_bbbv_s_milesimos != 0)
    return "a best 3BV/s out of range";
  return "";
}

std::string linha_de(const chave_tabuleiro &c, const figuras_tabuleiro &f) {
  char b[256];
  snprintf(b, sizeof b, "%d %d %d %d %lld %lld %lld %lld %lld %lld %lld %lld %lld\n", c.colunas,
           c.linhas, c.minas, c.sem_palpites ? 1 : 0, f.jogadas, f.ganhas, f.com_pista,
           f.ganhas_classificadas, f.serie, f.melhor_serie, f.melhor_tempo_ms, f.soma_tempos_ms,
           f.melhor_bbbv_s_milesimos);
  return b;
}

// One board line into `t`; why not, or "".
std::string le_linha(const std::string &linha, tabela_estatisticas &t) {
  long long v[N_CAMPOS];
  if (!campos(linha, v)) return "not thirteen numbers";
  for (int k = 0; k < 3; k++)
    if (!entre(v[k], 0, MAX_LADO_ESTATISTICAS * MAX_LADO_ESTATISTICAS))
      return "a board out of range";
  if (!entre(v[3], 0, 1)) return "a mode other than 0 or 1";
  chave_tabuleiro c{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                    v[3] == 1};
  figuras_tabuleiro f{v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
  std::string porque = incoerencia(c, f);
  if (!porque.empty()) return porque;
  if (!t.emplace(c, f).second) return "a board given twice";
  return "";
}

std::string caminho() { return caminho_utilizador(FICHEIRO_ESTATISTICAS); }

enum leitura { LIDA, POSTA_DE_PARTE, FALHOU };

// The file read into `t`; a damaged one set aside. Under the lock.
leitura le_ficheiro(tabela_estatisticas &t, std::string &nota) {
  t.clear();
  std::string texto, motivo;
  bool existe;
  if (!le_ficheiro_pequeno(caminho(), MAX_BYTES_ESTATISTICAS, texto, existe, motivo)) {
    if (!existe) return LIDA;
    // Too large, or not a plain file, it is no statistics file: set aside.
    // Any other failure (permissions, the disk) leaves it for a later run.
    if (motivo != "not a plain file" && motivo.rfind("larger", 0) != 0) {
      nota = "cannot read " + caminho() + ": " + motivo;
      return FALHOU;
    }
  } else {
    tira_nulos_finais(texto);
    if (le_texto_estatisticas(texto, t, motivo)) return LIDA;
  }
  t.clear();
  std::string destino, erro;
  if (!poe_ficheiro_de_parte(caminho(), ".damaged", destino, erro)) {
    nota = caminho() + " is damaged (" + motivo + ") and could not be set aside: " + erro;
    return FALHOU;
  }
  nota = caminho() + " is damaged (" + motivo + "); set aside as " + destino +
         ", the statistics start again";
  return POSTA_DE_PARTE;
}

}  // namespace

std::string texto_estatisticas(const tabela_estatisticas &t) {
  std::string s = std::string(VERSAO) + "\n" + COMENTARIO + "\n";
  for (const auto &[c, f] : t) s += linha_de(c, f);
  return s;
}

bool le_texto_estatisticas(const std::string &texto, tabela_estatisticas &t, std::string &motivo) {
  t.clear();
  size_t inicio = 0;
  for (int n = 1; inicio < texto.size(); n++) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    std::string porque;
    if (n == 1)
      porque = linha == VERSAO ? "" : "its first line is not \"" + std::string(VERSAO) + "\"";
    else if (linha.empty() || linha[0] == '#')
      continue;
    else
      porque = le_linha(linha, t);
    if (!porque.empty()) {
      motivo = "line " + std::to_string(n) + ": " + porque;
      t.clear();
      return false;
    }
  }
  if (texto.empty()) {
    motivo = "empty";
    return false;
  }
  return true;
}

bool le_estatisticas(tabela_estatisticas &t, std::string &nota) {
  tranca_ficheiro tranca(caminho());
  if (!tranca.obtida()) {
    t.clear();
    nota = caminho() + " could not be locked: " + tranca.motivo();
    fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return false;
  }
  leitura r = le_ficheiro(t, nota);
  if (r != LIDA) fprintf(stderr, "brastavel: %s\n", nota.c_str());
  return r != FALHOU;
}

bool actualiza_estatisticas(const std::function<void(tabela_estatisticas &)> &muda,
                            std::string &nota) {
  tranca_ficheiro tranca(caminho());
  if (!tranca.obtida()) {
    nota = "a game was not counted in the statistics: " + caminho() + " could not be locked (" +
           tranca.motivo() + ")";
    fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return false;
  }
  tabela_estatisticas t;
  leitura r = le_ficheiro(t, nota);
  if (r != LIDA) fprintf(stderr, "brastavel: %s\n", nota.c_str());
  if (r == FALHOU) return false;
  muda(t);
  std::string motivo;
  if (substitui_ficheiro(caminho(), texto_estatisticas(t), &motivo)) return true;
  nota = "a game was not counted in the statistics: " + caminho() + " not written (" + motivo + ")";
  fprintf(stderr, "brastavel: %s\n", nota.c_str());
  return false;
}
