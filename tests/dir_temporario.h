// SPDX-License-Identifier: MIT
// A fresh, empty working directory for one test, removed afterwards, so no test
// ever touches a player's settings or scores.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

class DirTemporario : public ::testing::Test {
 protected:
  void SetUp() override {
    antigo_ = std::filesystem::current_path();
    char modelo[] = "/tmp/brastavel-teste-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    dir_ = modelo;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(antigo_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path &dir() const { return dir_; }

 private:
  std::filesystem::path antigo_, dir_;
};
