// Reading a file in pieces: the number of reads a size takes (the end is found on the read that
// reaches it, also when the size is a whole number of pieces), the text comes back whole, the
// fraction only grows, and a missing file is an error rather than a throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/streaming/chunked_file.h"
#include "support/temp_assets.h"

namespace engine::streaming {
namespace {

TEST(ChunkedFileRead, ReadsAFileInPiecesOfAtMostTheAskedSize) {
  testsupport::TempAssets dir;
  constexpr std::size_t kPiece = 16;
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece, 5 * kPiece + 3}) {
    SCOPED_TRACE(size);
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    dir.Write("file.txt", text);

    ChunkedFileRead read;
    ASSERT_TRUE(read.Open(dir.Root() / "file.txt"));
    EXPECT_EQ(read.Size(), size);
    EXPECT_EQ(read.Fraction(), 0.f);
    std::vector<float> fractions;
    int reads = 0;
    while (!read.Finished() && reads < 100) {
      const std::size_t before = read.BytesRead();
      read.ReadSome(kPiece);
      EXPECT_LE(read.BytesRead() - before, kPiece);
      fractions.push_back(read.Fraction());
      ++reads;
    }
    const std::size_t wholePieces = (size + kPiece - 1) / kPiece;
    EXPECT_EQ(reads, static_cast<int>(std::max<std::size_t>(wholePieces, 1)));
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(fractions.back(), 1.f);
    for (std::size_t i = 0; i + 1 < fractions.size(); ++i) EXPECT_LT(fractions[i], 1.f);
    EXPECT_FALSE(read.Failed());
    EXPECT_EQ(read.TakeText(), text);
  }
}

TEST(ChunkedFileRead, AMissingFileOrAFolderIsAnErrorNotAThrow) {
  testsupport::TempAssets dir;
  dir.Write("sub/inside.txt", "x");
  for (const char* name : {"missing.txt", "sub"}) {
    SCOPED_TRACE(name);
    ChunkedFileRead read;
    EXPECT_FALSE(read.Open(dir.Root() / name));
    EXPECT_TRUE(read.Failed());
    EXPECT_EQ(read.Error(), "no such file");
    EXPECT_FALSE(read.ReadSome(10));
    EXPECT_FALSE(read.Finished());
  }
}

}  // namespace
}  // namespace engine::streaming
