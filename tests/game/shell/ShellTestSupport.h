#pragma once
// The texts of tests/fixtures/shell loaded into the text table: the default
// high scores (see the folder's README).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/cXmlDocument.h"
#include "resources/cTextManager.h"

namespace shelltest {

inline void LoadShellTexts() {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/shell/shell_texts.xml");
  std::stringstream text;
  text << in.rdbuf();
  cXmlDocument document;
  ASSERT_TRUE(document.ParseText(text.str()));
  ASSERT_TRUE(GetTextManager()->LoadDocument(document.GetRoot(), "pc"));
}

}  // namespace shelltest
