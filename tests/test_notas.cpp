// SPDX-License-Identifier: MIT
// The notes for the player: every one on stderr in full, the captions taken
// most important first, a caption waiting not kept twice, long lines cut.
#include <gtest/gtest.h>

#include <string>

#include "notas.h"

using namespace notas;

TEST(Notas, TakenMostImportantFirstInArrivalOrderWithinAWeight) {
  toma();
  testing::internal::CaptureStderr();
  diz(INFORMA, "OLD FILES COPIED", "", "copied");
  diz(IGNORADO, "A SETTING IS IGNORED:", "a", "a is not a number");
  diz(PERDA, "SAVED GAME DAMAGED:", "", "set aside");
  diz(IGNORADO, "A SETTING IS IGNORED:", "b", "b is not a number");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brastavel: copied\nbrastavel: a is not a number\nbrastavel: set aside\n"
            "brastavel: b is not a number\n");
  EXPECT_TRUE(ha(PERDA));
  EXPECT_FALSE(ha(FATAL));
  std::vector<nota> v = toma();
  ASSERT_EQ(v.size(), 4u);
  const char *ordem[] = {"set aside", "a is not a number", "b is not a number", "copied"};
  for (size_t i = 0; i < v.size(); i++) EXPECT_EQ(v[i].texto, ordem[i]) << i;
  EXPECT_TRUE(toma().empty()) << "taken once";
}

TEST(Notas, ACaptionWaitingIsNotKeptTwiceButStderrHearsEach) {
  toma();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; i++) diz(PERDA, "GAME NOT SAVED:", "DISK FULL", "try %d", i);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brastavel: try 0\nbrastavel: try 1\nbrastavel: try 2\n");
  EXPECT_EQ(toma().size(), 1u);
}

TEST(Notas, LinesCutToWhatFitsTheClock) {
  toma();
  testing::internal::CaptureStderr();
  diz(INFORMA, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", nullptr, "x");
  testing::internal::GetCapturedStderr();
  std::vector<nota> v = toma();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].linha1, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123").substr(0, MAX_LINHA));
  EXPECT_EQ(v[0].linha2, "");
  // Counted in characters: a line of two-byte letters keeps as many, whole.
  const std::string longa = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";
  testing::internal::CaptureStderr();
  diz(INFORMA, longa.c_str(), "ÉÉ", "y");
  testing::internal::GetCapturedStderr();
  v = toma();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].linha1, longa.substr(0, 2 * MAX_LINHA));
  EXPECT_EQ(v[0].linha2, "ÉÉ");
}
