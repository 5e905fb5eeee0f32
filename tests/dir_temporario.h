// SPDX-License-Identifier: MIT
// A fresh, empty working directory for one test, removed afterwards, so no test
// ever touches a player's settings or scores; it is the home folder ($HOME)
// meanwhile, too.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

class DirTemporario : public ::testing::Test {
 protected:
  void SetUp() override {
    antigo_ = std::filesystem::current_path();
    char modelo[] = "/tmp/brastavel-teste-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    dir_ = modelo;
    chmod(modelo, 0755);  // the player the tests run as (jogador.h) finds its way home
    std::filesystem::current_path(dir_);
    const char *casa = getenv("HOME");
    tinha_casa_ = casa != nullptr;
    if (tinha_casa_) casa_ = casa;
    setenv("HOME", modelo, 1);
  }
  void TearDown() override {
    if (tinha_casa_)
      setenv("HOME", casa_.c_str(), 1);
    else
      unsetenv("HOME");
    std::filesystem::current_path(antigo_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path &dir() const { return dir_; }

 private:
  std::filesystem::path antigo_, dir_;
  std::string casa_;
  bool tinha_casa_ = false;
};
