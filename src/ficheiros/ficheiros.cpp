// SPDX-License-Identifier: MIT
#include "ficheiros.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "idioma.h"
#include "notas.h"
#include "pendentes.h"

namespace {

const int TAM_BUFFER = 1000;  // one fgets read: at most 999 characters

// The largest settings file read: every line of it is kept, however long,
// and a larger one is refused whole (read as unreadable, never written over)
// rather than cut at the next write.
const size_t MAX_BYTES_OPCOES = 64 * 1024;
// The largest score table read: 15 lines of at most MAX_LINHA_HS bytes, and
// room for the lines after them that a reader ignores.
const size_t MAX_BYTES_HS = 1 << 20;

struct chave_parametro {
  const char *chave;
  void (ficheiros::*altera)(int);
  int (ficheiros::*ler)() const;
};

// The seven keys every write has, in the order the file is written in.
const chave_parametro CHAVES[] = {
    {"tamanho", &ficheiros::altera_tamanho, &ficheiros::ler_tamanho},
    {"n_colunas", &ficheiros::altera_n_colunas, &ficheiros::ler_n_colunas},
    {"n_linhas", &ficheiros::altera_n_linhas, &ficheiros::ler_n_linhas},
    {"n_bombas", &ficheiros::altera_n_bombas, &ficheiros::ler_n_bombas},
    {"n_lados_peca", &ficheiros::altera_n_lados_peca, &ficheiros::ler_n_lados_peca},
    {"tamanho_bloco", &ficheiros::altera_tam_bloco, &ficheiros::ler_tam_bloco},
    {"tamanho_moldura", &ficheiros::altera_tam_moldura, &ficheiros::ler_tam_moldura},
};

// The game's later keys: written only when they differ from their default, so
// a file of defaults stays the seven lines; checked against their range when read.
struct chave_nova {
  chave_parametro p;
  int padrao, minimo, maximo;
};
const chave_nova CHAVES_NOVAS[] = {
    {{"continuar", &ficheiros::altera_continuar, &ficheiros::ler_continuar}, 1, 0, 1},
    {{"escala", &ficheiros::altera_escala, &ficheiros::ler_escala}, 0, 0, 4},
    {{"sem_palpites", &ficheiros::altera_sem_palpites, &ficheiros::ler_sem_palpites}, 0, 0, 1},
    {{"pausa_sem_foco", &ficheiros::altera_pausa_sem_foco, &ficheiros::ler_pausa_sem_foco},
     0,
     0,
     1},
    {{"personalizado", &ficheiros::altera_personalizado, &ficheiros::ler_personalizado}, 0, 0, 1},
    {{"interrogacoes", &ficheiros::altera_interrogacoes, &ficheiros::ler_interrogacoes}, 0, 0, 1},
};

// The initials last stored: a line of its own among the other keys' lines.
const char CHAVE_INICIAIS[] = "iniciais=";
// The language chosen in the game: the same.
const char CHAVE_IDIOMA[] = "idioma=";

bool comeca_por(const std::string &linha, const char *chave) {
  return linha.compare(0, strlen(chave), chave) == 0;
}

// The game's own key named `chave`, or null.
const chave_parametro *chave_conhecida(const char *chave) {
  for (const chave_parametro &c : CHAVES)
    if (strcmp(chave, c.chave) == 0) return &c;
  for (const chave_nova &c : CHAVES_NOVAS)
    if (strcmp(chave, c.p.chave) == 0) return &c.p;
  return nullptr;
}

}  // namespace

ficheiros::ficheiros()
    : ficheiro_parametros(caminho_utilizador(FICHEIRO_OPCOES)),
      ficheiro_hs{caminho_utilizador(FICHEIRO_PONTUACOES),
                  caminho_utilizador(FICHEIRO_PONTUACOES_SP)},
      tem_tabela_hs{false, false},
      parametros_ilegiveis(false),
      hs_ilegivel{false, false},
      n_colunas(10),
      n_linhas(10),
      tamanho(240),
      n_bombas(15),
      n_lados_peca(4),
      tam_bloco(20),
      tam_moldura(20),
      continuar(1),
      escala(0),
      sem_palpites(0),
      pausa_sem_foco(0),
      personalizado(0),
      interrogacoes(0),
      max_hs(15) {}

// The value text as strtol reads it with base 0, held inside the int range: a
// number too long for an int is its nearest end, never a wrapped one. False
// when no number begins it at all ("abc"): that is no value, not a 0.
static bool inteiro_de(const char *valor, int &r) {
  char *fim;
  long v = strtol(valor, &fim, 0);
  if (fim == valor) return false;
  r = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  return true;
}

// A line of the file as a note quotes it: without its newline, bounded, a
// control character shown as '?'.
static std::string citacao(const std::string &linha) {
  std::string r;
  for (size_t i = 0; i < linha.size() && r.size() < 60; i++) {
    char c = linha[i];
    if (c == '\n' && i + 1 == linha.size()) break;
    r += (c >= ' ' && c < 127) ? c : '?';
  }
  return linha.size() > 61 ? r + "..." : r;
}

// Splits one settings line into its key and value text: leading '=' are
// skipped, the key ends at the next '=', the value runs to the line's end.
// False for a line with no such '=' or nothing after it.
static bool separa_parametro(const char *linha, std::string &chave, const char *&valor) {
  const char *inicio = linha + strspn(linha, "=");
  const char *igual = strchr(inicio, '=');
  if (igual == nullptr || inicio == igual) return false;
  valor = igual + 1;
  if (*valor == '\0' || *valor == '\n') return false;
  chave.assign(inicio, igual);
  return true;
}

// One read as fgets with a 1,000-byte buffer makes it: at most 999 bytes, up to
// and with the newline when it comes first. False at the end of the file.
static bool le_pedaco(FILE *fp, std::string &pedaco) {
  pedaco.clear();
  int c;
  while (pedaco.size() < TAM_BUFFER - 1 && (c = getc(fp)) != EOF) {
    pedaco += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !pedaco.empty();
}

bool ficheiros::le_linhas_parametros(FILE *fp) {
  std::string pedaco, chave, linha;
  const char *valor;
  bool inicio_de_linha = true, outra = false;
  while (le_pedaco(fp, pedaco)) {
    // As the C string fgets gives: a NUL byte ends what is looked at.
    bool aplica = separa_parametro(pedaco.c_str(), chave, valor);
    const chave_parametro *c = aplica ? chave_conhecida(chave.c_str()) : nullptr;
    int v;
    if (c != nullptr && inteiro_de(valor, v)) {
      (this->*c->altera)(v);
      linhas_lidas[c->chave] = citacao(pedaco);
    } else if (c != nullptr) {
      notas::diz(notas::IGNORADO, _("A SETTING IS IGNORED:"),
                 idioma::formata(_("%s in options.cfg"), c->chave).c_str(),
                 _("options.cfg: \"%s\" is not a number; %s stays %d"), citacao(pedaco).c_str(),
                 c->chave, (this->*c->ler)());
    }
    // The line ends with this read at its newline or at the end of the file,
    // or right after it (the newline fgets would read on its own changes nothing).
    bool fim_de_linha = pedaco.back() == '\n';
    if (!fim_de_linha) {
      int seguinte = getc(fp);
      if (seguinte == EOF || seguinte == '\n')
        fim_de_linha = true;
      else
        ungetc(seguinte, fp);
    }
    // A line of another key is the player's, however long: written back whole.
    if (inicio_de_linha) {
      linha.clear();
      outra = aplica && c == nullptr;
    }
    linha += pedaco;
    if (fim_de_linha && outra && memchr(linha.data(), '\0', linha.size()) == nullptr) {
      if (linha.back() == '\n') linha.pop_back();
      outras_linhas.push_back(linha);
    }
    inicio_de_linha = fim_de_linha;
  }
  bool erro = ferror(fp);
  int e = errno;
  fclose(fp);
  errno = e;
  return !erro;
}

void ficheiros::confere_chaves_novas() {
  for (const chave_nova &c : CHAVES_NOVAS) {
    int v = (this->*c.p.ler)();
    if (v >= c.minimo && v <= c.maximo) continue;
    notas::diz(notas::IGNORADO, _("A SETTING IS IGNORED:"),
               idioma::formata(_("%s in options.cfg"), c.p.chave).c_str(),
               _("options.cfg: %s is outside %d..%d; the default %d is used"),
               linha_lida(c.p.chave).c_str(), c.minimo, c.maximo, c.padrao);
    (this->*c.p.altera)(c.padrao);
  }
}

void ficheiros::le_parametros_antigos() {
  std::string antigo = caminho_antigo(FICHEIRO_OPCOES), texto, motivo;
  // Only what the first start would copy is read: a plain file of the player's.
  bool existe = !antigo.empty() && le_ficheiro_antigo(antigo, MAX_BYTES_OPCOES, texto, motivo);
  if (!existe && (antigo.empty() || errno == ENOENT)) {
    if (pasta_utilizador_pronta()) grava_parametros();
    return;
  }
  FILE *fp = existe ? abre_texto(texto) : nullptr;
  if (fp != nullptr && le_linhas_parametros(fp)) {
    confere_chaves_novas();
    return;
  }
  if (existe) motivo = strerror(errno);
  *this = ficheiros();  // nothing half-read stays
  notas::diz(notas::IGNORADO, _("OLD SETTINGS UNREADABLE:"), _("DEFAULTS USED"),
             _("cannot read the settings in %s: %s; this run uses the defaults"), antigo.c_str(),
             motivo.c_str());
}

void ficheiros::le_parametros() {
  std::string motivo;
  FILE *fp = abre_para_ler(ficheiro_parametros, MAX_BYTES_OPCOES, motivo);
  if (fp == nullptr && errno == ENOENT) {
    le_parametros_antigos();
    return;
  }
  if (fp != nullptr) {
    if (le_linhas_parametros(fp)) {
      confere_chaves_novas();
      return;
    }
    motivo = strerror(errno);
    *this = ficheiros();  // nothing half-read stays
  }
  // Writing defaults over a file that is there but could not be read would lose
  // the player's settings: the file is left as it is for the whole run.
  notas::diz(notas::IGNORADO, _("SETTINGS UNREADABLE:"), _("DEFAULTS USED"),
             _("cannot read the settings in %s: %s; this run uses the defaults "
               "and leaves the file as it is"),
             ficheiro_parametros.c_str(), motivo.c_str());
  parametros_ilegiveis = true;
}

bool ficheiros::grava_parametros() {
  if (parametros_ilegiveis) {
    notas::diz(notas::PERDA, _("SETTINGS NOT SAVED:"), _("THE FILE IS UNREADABLE"),
               _("the settings were not saved: %s could not be read, so it is left as it is"),
               ficheiro_parametros.c_str());
    return false;
  }
  std::string conteudo;
  char linha[64];
  for (const chave_parametro &c : CHAVES) {
    snprintf(linha, sizeof linha, "%s=%d\n", c.chave, (this->*c.ler)());
    conteudo += linha;
  }
  // The other keys' lines as the file holds them now, so that a line the player
  // added while the game ran is kept too; as read at the start when the file is
  // gone or cannot be read.
  ficheiros atual;
  std::string porque;
  FILE *fp = abre_para_ler(ficheiro_parametros, MAX_BYTES_OPCOES, porque);
  bool relido = fp != nullptr && atual.le_linhas_parametros(fp);
  if (fp == nullptr && errno == EFBIG) {
    notas::diz(notas::PERDA, _("SETTINGS NOT SAVED:"), _("THE FILE IS TOO LARGE"),
               _("the settings were not saved: %s has grown past %lld bytes, so it is left as "
                 "it is"),
               ficheiro_parametros.c_str(), static_cast<long long>(MAX_BYTES_OPCOES));
    return false;
  }
  // Initials and a language chosen in this run take the place of the file's
  // lines of them.
  for (const std::string &l : relido ? atual.outras_linhas : outras_linhas)
    if ((iniciais.empty() || !comeca_por(l, CHAVE_INICIAIS)) &&
        (!lingua_alterada || !comeca_por(l, CHAVE_IDIOMA)))
      conteudo += l + "\n";
  if (!iniciais.empty()) conteudo += CHAVE_INICIAIS + iniciais + "\n";
  if (lingua_alterada && !lingua.empty()) conteudo += CHAVE_IDIOMA + lingua + "\n";
  for (const chave_nova &c : CHAVES_NOVAS) {
    if ((this->*c.p.ler)() == c.padrao) continue;
    snprintf(linha, sizeof linha, "%s=%d\n", c.p.chave, (this->*c.p.ler)());
    conteudo += linha;
  }
  std::string motivo;
  if (substitui_ficheiro(ficheiro_parametros, conteudo, &motivo)) return true;
  notas::diz(notas::PERDA, _("SETTINGS NOT SAVED:"), motivo.c_str(),
             _("cannot save the settings in %s: %s"), ficheiro_parametros.c_str(), motivo.c_str());
  return false;
}

std::string ficheiros::linha_lida(const char *chave) const {
  auto l = linhas_lidas.find(chave);
  if (l == linhas_lidas.end()) return std::string(chave) + "=" + std::to_string(valor_de(chave));
  return "\"" + l->second + "\"";
}

int ficheiros::valor_de(const char *chave) const {
  const chave_parametro *c = chave_conhecida(chave);
  return c != nullptr ? (this->*c->ler)() : 0;
}

int ficheiros::ler_n_colunas() const { return n_colunas; }
int ficheiros::ler_n_linhas() const { return n_linhas; }
int ficheiros::ler_n_bombas() const { return n_bombas; }
int ficheiros::ler_tamanho() const { return tamanho; }
int ficheiros::ler_n_lados_peca() const { return n_lados_peca; }
int ficheiros::ler_tam_bloco() const { return tam_bloco; }
int ficheiros::ler_tam_moldura() const { return tam_moldura; }
int ficheiros::ler_continuar() const { return continuar; }
int ficheiros::ler_escala() const { return escala; }
int ficheiros::ler_sem_palpites() const { return sem_palpites; }
int ficheiros::ler_pausa_sem_foco() const { return pausa_sem_foco; }
int ficheiros::ler_personalizado() const { return personalizado; }
int ficheiros::ler_interrogacoes() const { return interrogacoes; }

void ficheiros::altera_n_colunas(int v) { n_colunas = v; }
void ficheiros::altera_n_linhas(int v) { n_linhas = v; }
void ficheiros::altera_n_bombas(int v) { n_bombas = v; }
void ficheiros::altera_tamanho(int v) { tamanho = v; }
void ficheiros::altera_n_lados_peca(int v) { n_lados_peca = v; }
void ficheiros::altera_tam_bloco(int v) { tam_bloco = v; }
void ficheiros::altera_tam_moldura(int v) { tam_moldura = v; }
void ficheiros::altera_continuar(int v) { continuar = v; }
void ficheiros::altera_escala(int v) { escala = v; }
void ficheiros::altera_sem_palpites(int v) { sem_palpites = v; }
void ficheiros::altera_pausa_sem_foco(int v) { pausa_sem_foco = v; }
void ficheiros::altera_personalizado(int v) { personalizado = v; }
void ficheiros::altera_interrogacoes(int v) { interrogacoes = v; }

static bool iniciais_validas(const std::string &t) {
  if (t.size() != 3) return false;
  for (char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Read among the other keys' lines, so a file without the line reads as ever.
std::string ficheiros::ler_iniciais() const {
  if (!iniciais.empty()) return iniciais;
  std::string r = "___";
  for (const std::string &l : outras_linhas)
    if (l.compare(0, strlen(CHAVE_INICIAIS), CHAVE_INICIAIS) == 0)
      r = iniciais_validas(l.substr(strlen(CHAVE_INICIAIS))) ? l.substr(strlen(CHAVE_INICIAIS))
                                                             : "___";
  return r;
}

void ficheiros::altera_iniciais(const std::string &novas) {
  if (iniciais_validas(novas)) iniciais = novas;
}

std::string ficheiros::ler_idioma() const {
  if (lingua_alterada) return lingua;
  std::string r;
  for (const std::string &l : outras_linhas)
    if (comeca_por(l, CHAVE_IDIOMA)) r = l.substr(strlen(CHAVE_IDIOMA), 64);
  return r;
}

void ficheiros::altera_idioma(const std::string &nova) {
  lingua = nova.substr(0, 64);
  lingua_alterada = true;
}

// Reads one line of `fp` into `linha`, bytes as they are (NUL included) and its
// newline when it has one; past `MAX_LINHA_HS` bytes the rest of the line is
// skipped. False at the end of the file with nothing read.
static bool le_linha(FILE *fp, linha_hs &linha) {
  linha.clear();
  int c;
  while ((c = getc(fp)) != EOF) {
    if (c == 0 && resto_nulo(fp)) break;  // a write in place cut short: nothing
    if (linha.size() < MAX_LINHA_HS) linha += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !linha.empty();
}

// The index of table `t`; anything else is the normal table.
static int indice_tabela(tabela_pontuacoes t) { return t == TABELA_SEM_PALPITES ? 1 : 0; }

tabela_lida::operator char **() const {
  for (int i = 0; i < 15; i++) texto_[i] = linhas_[i].empty() ? nullptr : &linhas_[i][0];
  return texto_;
}

tabela_lida ficheiros::high_scores(tabela_pontuacoes t) {
  const int n = indice_tabela(t);
  const tabela_lida dada(tabela_hs[n], texto_hs[n]);
  if (tem_tabela_hs[n]) return dada;
  for (linha_hs &e : tabela_hs[n]) e.clear();
  hs_ilegivel[n] = false;
  std::string motivo;
  FILE *fp = abre_para_ler(ficheiro_hs[n], MAX_BYTES_HS, motivo);
  if (fp == nullptr && errno == ENOENT) return dada;  // not kept: tried again later
  bool erro = fp == nullptr;
  if (fp != nullptr) {
    int i = 0;
    while (i < max_hs && le_linha(fp, tabela_hs[n][i])) i++;
    erro = ferror(fp);
    if (erro) motivo = strerror(errno);
    fclose(fp);
  }
  if (erro) {
    // The table shown is what could be read; the file itself is never written over.
    notas::diz(notas::IGNORADO, _("HIGH SCORES UNREADABLE:"), _("LEFT AS THEY ARE"),
               _("cannot read the high scores in %s: %s"), ficheiro_hs[n].c_str(), motivo.c_str());
    hs_ilegivel[n] = true;
    return dada;
  }
  tem_tabela_hs[n] = true;
  return dada;
}

// The new table with `nova` at rank `posicao` among the results of `tabela`,
// which keep their order; malformed lines rank below all of them and follow,
// and the 16th line falls off.
static std::string insere_hs(const linha_hs *tabela, int max_hs, const std::string &nova,
                             int posicao) {
  std::vector<linha_hs> resultados, outras;
  for (int k = 0; k < max_hs && !tabela[k].empty(); k++) {
    campos_hs c;
    (separa_linha_hs(tabela[k], &c) ? resultados : outras).push_back(tabela[k]);
  }
  size_t lugar = static_cast<size_t>(posicao);
  if (lugar > resultados.size()) lugar = resultados.size();
  resultados.insert(resultados.begin() + lugar, nova);
  resultados.insert(resultados.end(), outras.begin(), outras.end());
  if (resultados.size() > static_cast<size_t>(max_hs)) resultados.resize(max_hs);
  // Every entry ends its own line, so a last line without a newline is never
  // joined to the one written after it.
  std::string conteudo;
  for (const linha_hs &l : resultados) {
    conteudo += l;
    if (l.back() != '\n') conteudo += '\n';
  }
  return conteudo;
}

// A position given by the caller, within the results the table holds: past
// the last it is the next line; one that would fall off the table is none.
static int posicao_pedida(const linha_hs *tabela, int max_hs, int pedida) {
  int resultados = 0;
  campos_hs c;
  for (int k = 0; k < max_hs && !tabela[k].empty(); k++)
    resultados += separa_linha_hs(tabela[k], &c);
  int posicao = pedida < resultados ? pedida : resultados;
  return posicao < max_hs ? posicao : -1;
}

int ficheiros::adicionar_hs(tabela_pontuacoes t, const char *iniciais, int dificuldade,
                            int tamanho_mapa, const char *texto_tempo,
                            const std::function<bool()> &continua) {
  return guarda_hs(t, iniciais, dificuldade, tamanho_mapa, texto_tempo, -1, continua, nullptr);
}

void ficheiros::adicionar_hs(const char *iniciais, int dificuldade, int tamanho_mapa,
                             const char *texto_tempo, int posicao) {
  guarda_hs(TABELA_NORMAL, iniciais, dificuldade, tamanho_mapa, texto_tempo,
            posicao < 0 ? 0 : posicao, nullptr, nullptr);
}

// A wait for the lock that ends after `ms` milliseconds.
static std::function<bool()> espera_limitada(int ms) {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  long long limite = t.tv_sec * 1000LL + t.tv_nsec / 1000000 + ms;
  return [limite] {
    timespec a;
    clock_gettime(CLOCK_MONOTONIC, &a);
    return a.tv_sec * 1000LL + a.tv_nsec / 1000000 < limite;
  };
}

// What `guarda_hs` returns for a kept score another start stored meanwhile.
const int HS_JA_GUARDADO = -4;

// A result whose table could not be locked, kept waiting beside the table
// (pendentes.h) until a start stores it.
int ficheiros::guarda_pendente(int n, const std::string &resultado, const std::string &porque) {
  pendente p;
  std::string motivo;
  if (::guarda_pendente(ficheiro_hs[n], resultado, "", p, motivo)) {
    fprintf(stderr,
            "brastavel: %s could not be locked (%s); the score %s is kept in %s and "
            "stored at the next start\n",
            ficheiro_hs[n].c_str(), porque.c_str(), resultado.c_str(), p.caminho.c_str());
    return HS_PENDENTE;
  }
  fprintf(stderr,
          "brastavel: the score %s was not stored: %s could not be locked (%s) nor the score "
          "kept for later (%s)\n",
          resultado.c_str(), ficheiro_hs[n].c_str(), porque.c_str(), motivo.c_str());
  return HS_NAO_GUARDADO;
}

// The line stored at the rank it earns (`pedida` < 0) or at `pedida`; a
// kept score (`espera`) stored in the same rename as its waiting file goes.
int ficheiros::guarda_hs(tabela_pontuacoes t, const char *iniciais, int dificuldade,
                         int tamanho_mapa, const char *texto_tempo, int pedida,
                         const std::function<bool()> &continua, const pendente *espera) {
  const int n = indice_tabela(t);
  char nova[TAM_BUFFER];
  snprintf(nova, sizeof nova, "%s-%d-%d-%s\n", iniciais, dificuldade, tamanho_mapa, texto_tempo);
  std::string resultado(nova, strcspn(nova, "\n"));

  // Read, ranked and written under the lock: a game saving at the same moment
  // waits, then ranks its result in the table this one wrote.
  // Never without it: a game stopped while holding it would have its table
  // written over. When the wait ends unheld the result is kept for later.
  tranca_ficheiro tranca(ficheiro_hs[n], continua ? continua : espera_limitada(10000));
  if (!tranca.obtida())
    return espera == nullptr ? guarda_pendente(n, resultado, tranca.motivo()) : HS_PENDENTE;
  if (espera != nullptr && !ainda_pendente(*espera)) return HS_JA_GUARDADO;
  tem_tabela_hs[n] = false;
  linha_hs *tabela = high_scores(t);
  tem_tabela_hs[n] = false;
  if (hs_ilegivel[n]) {
    fprintf(stderr,
            "brastavel: the score %s was not stored: %s could not be read, so it is "
            "left as it is\n",
            resultado.c_str(), ficheiro_hs[n].c_str());
    return HS_NAO_GUARDADO;
  }
  int posicao = pedida >= 0 ? posicao_pedida(tabela, max_hs, pedida)
                            : posicao_hs(tabela, max_hs, dificuldade + tamanho_mapa, texto_tempo);
  std::string motivo;
  if (posicao < 0) {
    fprintf(stderr,
            "brastavel: the score %s was not stored in %s: it no longer ranks among "
            "the %d best results there\n",
            resultado.c_str(), ficheiro_hs[n].c_str(), max_hs);
    if (espera != nullptr) larga_pendente(*espera, motivo);
    return HS_FORA;
  }
  std::string conteudo = insere_hs(tabela, max_hs, nova, posicao);
  if (espera != nullptr ? faz_pendente(ficheiro_hs[n], conteudo, *espera, motivo)
                        : substitui_ficheiro(ficheiro_hs[n], conteudo, &motivo))
    return posicao;
  fprintf(stderr, "brastavel: the score %s was not stored in %s: %s\n", resultado.c_str(),
          ficheiro_hs[n].c_str(), motivo.c_str());
  return HS_NAO_GUARDADO;
}

bool separa_linha_hs(const linha_hs &linha, campos_hs *campos) {
  // A a printable character, 9 a digit; an initial that cannot be shown (a NUL,
  // a control byte) makes the line malformed.
  static const char MODELO[] = "AAA-9-9-99:99:99";
  if (linha.size() < sizeof MODELO - 1) return false;
  for (size_t i = 0; i < sizeof MODELO - 1; i++) {
    char c = linha[i];
    bool certo = MODELO[i] == '9'   ? c >= '0' && c <= '9'
                 : MODELO[i] == 'A' ? c >= ' ' && c <= '~'
                                    : c == MODELO[i];
    if (!certo) return false;
  }
  memcpy(campos->iniciais, linha.data(), 3);
  campos->iniciais[3] = '\0';
  campos->dificuldade = linha[4] - '0';
  campos->tamanho_mapa = linha[6] - '0';
  memcpy(campos->tempo, linha.data() + 8, 8);
  campos->tempo[8] = '\0';
  return true;
}

void texto_relogio(int tempo, char texto[9]) {
  if (tempo < 0) tempo = 0;
  snprintf(texto, 9, "%d%d:%d%d:%d%d", (tempo / 600000) % 10, (tempo / 60000) % 10,
           (tempo / 10000) % 6, (tempo / 1000) % 10, (tempo / 100) % 10, (tempo / 10) % 10);
}

void texto_tempo_hs(int tempo, char texto[9]) {
  // Past 99:59:99 the minutes would wrap and a slow game would rank as a fast
  // one; a negative count is a clock that overflowed or broke, no fast time.
  texto_relogio(tempo < 0 || tempo > 5999990 ? 5999990 : tempo, texto);
}

int posicao_hs(const linha_hs *tabela, int max_hs, int soma, const char *texto_tempo) {
  int resultados = 0;
  for (int k = 0; k < max_hs && !tabela[k].empty(); k++) {
    campos_hs c;
    if (!separa_linha_hs(tabela[k], &c)) continue;  // ranks below every result
    int s = c.dificuldade + c.tamanho_mapa;
    if (s < soma || (s == soma && strcmp(texto_tempo, c.tempo) <= 0)) return resultados;
    resultados++;
  }
  return resultados < max_hs ? resultados : -1;
}

void prepara_ficheiros_jogador() {
  if (!prepara_pasta_utilizador()) return;
  std::string opcoes = caminho_utilizador("options.cfg");
  struct stat st;
  if (lstat(opcoes.c_str(), &st) != 0 && errno == ENOENT) ficheiros().grava_parametros();
}

// How long a start waits for a table's lock to store the scores kept for it.
const int ESPERA_PENDENTES_MS = 1000;

// The kept results of each table, each stored (ranked afresh) under the
// lock in the same rename as its waiting file goes; all of a table left for
// the next start when its lock is still held.
int guarda_pontuacoes_pendentes() {
  int guardadas = 0;
  for (tabela_pontuacoes t : {TABELA_NORMAL, TABELA_SEM_PALPITES}) {
    ficheiros f;
    for (const pendente &p : pendentes_de(f.ficheiro_hs[indice_tabela(t)])) {
      campos_hs c;
      if (!separa_linha_hs(p.mudanca, &c)) {
        std::string destino, erro;
        if (poe_ficheiro_de_parte(p.caminho, ".damaged", destino, erro))
          notas::diz(notas::PERDA, _("A KEPT SCORE IS DAMAGED:"), _("SET ASIDE"),
                     _("a kept score %s cannot be read; set aside as %s"), p.caminho.c_str(),
                     destino.c_str());
        continue;
      }
      int r = f.guarda_hs(t, c.iniciais, c.dificuldade, c.tamanho_mapa, c.tempo, -1,
                          espera_limitada(ESPERA_PENDENTES_MS), &p);
      if (r == HS_PENDENTE) break;  // the lock is held: the others wait as well
      if (r < 0) continue;          // stored by another start, no longer ranked, or refused
      guardadas++;
      notas::diz(notas::INFORMA, _("A KEPT SCORE IS STORED"),
                 idioma::formata(_("AT RANK %d"), r + 1).c_str(),
                 _("a score kept from an earlier game, %.16s, is now stored at rank %d"),
                 p.mudanca.c_str(), r + 1);
    }
  }
  return guardadas;
}
