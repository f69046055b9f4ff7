// The picture formats of logos and forms: small files written here, byte by
// byte for BMP and GIF, through libjpeg and libtiff for JPEG and TIFF, read
// back through Image::Load and checked pixel by pixel.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <tiffio.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/Image.h"
#include "platform/draw/TrueTypeFont.h"
#include "tests/support/TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void Write(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A BMP of the given header size, bit depth and compression; rows are given
// as the file stores them (bottom first unless height < 0).
Bytes Bmp(int headerSize, int width, int height, int bpp, int compression, const Bytes& palette, const Bytes& masks,
          const Bytes& pixels) {
  Bytes b{'B', 'M'};
  const unsigned offset = 14 + headerSize + static_cast<unsigned>(masks.size() + palette.size());
  Put32(b, offset + static_cast<unsigned>(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, headerSize);
  if (headerSize == 12) {
    Put16(b, width);
    Put16(b, static_cast<unsigned>(height));
    Put16(b, 1);
    Put16(b, bpp);
  } else {
    Put32(b, static_cast<unsigned>(width));
    Put32(b, static_cast<unsigned>(height));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, compression);
    Put32(b, static_cast<unsigned>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<unsigned>(palette.size() / 4));
    Put32(b, 0);
  }
  b.insert(b.end(), masks.begin(), masks.end());
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

struct Expected {
  int x, y;
  COLORREF colour;  // 0xFFFFFFFF: transparent
};

void Check(const std::string& path, int width, int height, const std::vector<Expected>& pixels) {
  Image image;
  ASSERT_TRUE(image.Load(path.c_str())) << path;
  EXPECT_EQ(image.GetWidth(), width) << path;
  EXPECT_EQ(image.GetHeight(), height) << path;
  for (const Expected& e : pixels)
    EXPECT_EQ(image.GetPixel(e.x, e.y), e.colour) << path << " at " << e.x << "," << e.y;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(ImageReaders, BmpFilesOfEveryDepthAndRowOrder) {
  TempDir dir;
  // 24 bits, 3 x 2, bottom row first: red green blue / white black red;
  // each row padded to 12 bytes.
  Bytes bottom = {255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0};
  Bytes top = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  Bytes b24 = bottom;
  b24.insert(b24.end(), top.begin(), top.end());
  Write(dir.file("24.bmp"), Bmp(40, 3, 2, 24, 0, {}, {}, b24));
  Check(dir.file("24.bmp"), 3, 2,
        {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}, {0, 1, kWhite}, {1, 1, kBlack}, {2, 1, kRed}});

  // The same picture top-down (negative height), 32 bits with the fourth
  // byte zero: opaque.
  Bytes b32 = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0};
  Write(dir.file("32.bmp"), Bmp(40, 3, -2, 32, 0, {}, {}, b32));
  Check(dir.file("32.bmp"), 3, 2,
        {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}, {0, 1, kWhite}, {1, 1, kBlack}, {2, 1, kRed}});

  // 8 bits with a palette of three colours, 2 x 2 (rows padded to 4).
  const Bytes palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue (BGR0)
  Write(dir.file("8.bmp"), Bmp(40, 2, 2, 8, 0, palette, {}, {2, 1, 0, 0, 0, 1, 0, 0}));
  Check(dir.file("8.bmp"), 2, 2, {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kGreen}});

  // 1 bit, 10 x 1: bits 1010000001, black and white.
  Write(dir.file("1.bmp"), Bmp(40, 10, 1, 1, 0, {0, 0, 0, 0, 255, 255, 255, 0}, {}, {0xA0, 0x40, 0, 0}));
  Check(dir.file("1.bmp"), 10, 1, {{0, 0, kWhite}, {1, 0, kBlack}, {2, 0, kWhite}, {3, 0, kBlack}, {9, 0, kWhite}});

  // 4 bits run-length coded, 5 x 1: a run of two of indexes 1 and 0,
  // then three literal pixels 2, 1 and 2, then the end.
  Write(dir.file("rle4.bmp"), Bmp(40, 5, 1, 4, 2, palette, {}, {2, 0x10, 0, 3, 0x21, 0x20, 0, 1}));
  Check(dir.file("rle4.bmp"), 5, 1, {{0, 0, kGreen}, {1, 0, kRed}, {2, 0, kBlue}, {3, 0, kGreen}, {4, 0, kBlue}});

  // 16 bits with bit fields 5-6-5, one pixel of each primary.
  Bytes masks;
  Put32(masks, 0xF800);
  Put32(masks, 0x07E0);
  Put32(masks, 0x001F);
  Bytes b16;
  for (unsigned px : {0xF800u, 0x07E0u, 0x001Fu}) Put16(b16, px);
  Put16(b16, 0);
  Write(dir.file("565.bmp"), Bmp(40, 3, 1, 16, 3, {}, masks, b16));
  Check(dir.file("565.bmp"), 3, 1, {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}});

  // The OS/2 core header with a three-byte palette.
  Write(dir.file("core.bmp"), Bmp(12, 2, 1, 8, 0, {255, 0, 0, 0, 0, 255}, {}, {0, 1, 0, 0}));
  Check(dir.file("core.bmp"), 2, 1, {{0, 0, kBlue}, {1, 0, kRed}});
}

TEST(ImageReaders, DamagedOrOutOfBoundsBmpFilesAreRefused) {
  TempDir dir;
  Bytes good = Bmp(40, 3, 2, 24, 0, {}, {}, Bytes(24, 0));
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes cut(good.begin(), good.end() - 5);
  Bytes huge = Bmp(40, 100000, 2, 24, 0, {}, {}, Bytes(24, 0));
  Bytes depth = Bmp(40, 3, 2, 7, 0, {}, {}, Bytes(24, 0));
  Bytes jpegInside = Bmp(40, 3, 2, 24, 4, {}, {}, Bytes(24, 0));
  // A header of 41 bytes with bit-field masks, the file ending with the
  // header: the masks it announces are not in the file.
  Bytes shortMasks = Bmp(40, 1, 1, 32, 3, {}, {}, {});
  shortMasks[14] = 41;
  shortMasks.push_back(0);
  for (const Case& c : {Case{"pixels cut short", cut}, Case{"too wide", huge}, Case{"seven bits", depth},
                        Case{"embedded JPEG", jpegInside}, Case{"masks past the end", shortMasks}}) {
    Write(dir.file("bad.bmp"), c.bytes);
    Image image;
    EXPECT_FALSE(image.Load(dir.file("bad.bmp").c_str())) << c.what;
    EXPECT_FALSE(image.IsValid()) << c.what;
  }
}

// A GIF whose picture is coded with literal codes only, a clear code
// written before the code size would grow: a simple encoder that any
// decoder must read.
Bytes Gif(int width, int height, const std::vector<int>& indexes, const Bytes& table, int transparent,
          bool interlaced) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, width);
  Put16(b, height);
  b.push_back(0x80 | 1);  // a global table of 4 colours
  b.push_back(0);
  b.push_back(0);
  b.insert(b.end(), table.begin(), table.end());
  if (transparent >= 0) {
    const Bytes control = {0x21, 0xF9, 4, 1, 0, 0, static_cast<unsigned char>(transparent), 0};
    b.insert(b.end(), control.begin(), control.end());
  }
  b.push_back(0x2C);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, width);
  Put16(b, height);
  b.push_back(interlaced ? 0x40 : 0);
  const int minCode = 2, clear = 4, end = 5;
  b.push_back(minCode);
  std::vector<int> codes{clear};
  int sinceClear = 0;
  for (int i : indexes) {
    // Codes stay 3 bits wide while fewer than 3 entries are added.
    if (sinceClear == 2) {
      codes.push_back(clear);
      sinceClear = 0;
    }
    codes.push_back(i);
    ++sinceClear;
  }
  codes.push_back(end);
  Bytes data;
  unsigned acc = 0;
  int bits = 0;
  for (int c : codes) {
    acc |= static_cast<unsigned>(c) << bits;
    bits += 3;
    while (bits >= 8) {
      data.push_back(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits) data.push_back(acc & 0xFF);
  b.push_back(static_cast<unsigned char>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  b.push_back(0);
  b.push_back(0x3B);
  return b;
}

TEST(ImageReaders, GifFirstPictureWithTransparencyAndInterlace) {
  TempDir dir;
  const Bytes table = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};  // red green blue white
  Write(dir.file("plain.gif"), Gif(3, 2, {0, 1, 2, 3, 3, 0}, table, -1, false));
  Check(dir.file("plain.gif"), 3, 2,
        {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}, {0, 1, kWhite}, {1, 1, kWhite}, {2, 1, kRed}});

  Write(dir.file("transparent.gif"), Gif(2, 1, {3, 1}, table, 3, false));
  Check(dir.file("transparent.gif"), 2, 1, {{0, 0, 0xFFFFFFFF}, {1, 0, kGreen}});

  // Interlaced rows of a 1 x 5 picture come as rows 0, 4, 2, 1, 3.
  Write(dir.file("interlaced.gif"), Gif(1, 5, {0, 1, 2, 3, 0}, table, -1, true));
  Check(dir.file("interlaced.gif"), 1, 5,
        {{0, 0, kRed}, {0, 4, kGreen}, {0, 2, kBlue}, {0, 1, kWhite}, {0, 3, kRed}});

  // Codes that use the table: clear, 1, then entry 6 ("1 1") twice.
  Bytes lzw{'G', 'I', 'F', '8', '7', 'a'};
  Put16(lzw, 5);
  Put16(lzw, 1);
  lzw.insert(lzw.end(), {0x81, 0, 0});
  lzw.insert(lzw.end(), table.begin(), table.end());
  lzw.push_back(0x2C);
  for (int i = 0; i < 4; ++i) Put16(lzw, i < 2 ? 0 : i == 2 ? 5 : 1);
  lzw.push_back(0);
  lzw.push_back(2);
  unsigned acc = 4 | (1 << 3) | (6 << 6) | (6 << 9) | (5 << 12);
  lzw.push_back(2);
  lzw.push_back(acc & 0xFF);
  lzw.push_back((acc >> 8) & 0xFF);
  lzw.push_back(0);
  lzw.push_back(0x3B);
  Write(dir.file("lzw.gif"), lzw);
  // 1, then entry 6 = "1 1", then 6 again: five pixels of green.
  Check(dir.file("lzw.gif"), 5, 1, {{0, 0, kGreen}, {2, 0, kGreen}, {4, 0, kGreen}});

  Bytes cut = Gif(3, 2, {0, 1, 2, 3, 3, 0}, table, -1, false);
  cut.resize(cut.size() - 6);
  Write(dir.file("cut.gif"), cut);
  Image image;
  EXPECT_FALSE(image.Load(dir.file("cut.gif").c_str()));
}

TEST(ImageReaders, JpegFilesWrittenByLibjpegReadBack) {
  TempDir dir;
  const std::string path = dir.file("logo.jpg");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = 32;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(32 * 3);
    for (int y = 0; y < 16; ++y) {
      // Left half red, right half blue: blocks of one colour each.
      for (int x = 0; x < 32; ++x) {
        row[x * 3] = x < 16 ? 255 : 0;
        row[x * 3 + 1] = 0;
        row[x * 3 + 2] = x < 16 ? 0 : 255;
      }
      JSAMPROW r = row.data();
      jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
  }
  Image image;
  ASSERT_TRUE(image.Load(path.c_str()));
  EXPECT_EQ(image.GetWidth(), 32);
  EXPECT_EQ(image.GetHeight(), 16);
  // Lossy: each channel within a few steps of the colour written.
  auto near = [](COLORREF c, COLORREF e) {
    return std::abs(GetRValue(c) - GetRValue(e)) <= 8 && std::abs(GetGValue(c) - GetGValue(e)) <= 8 &&
           std::abs(GetBValue(c) - GetBValue(e)) <= 8;
  };
  EXPECT_TRUE(near(image.GetPixel(4, 8), kRed)) << std::hex << image.GetPixel(4, 8);
  EXPECT_TRUE(near(image.GetPixel(28, 8), kBlue)) << std::hex << image.GetPixel(28, 8);

  // A file that stops inside its data is refused, not read half.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  Bytes bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  bytes.resize(bytes.size() / 3);
  Write(dir.file("cut.jpg"), bytes);
  Image cut;
  EXPECT_FALSE(cut.Load(dir.file("cut.jpg").c_str()));
}

TEST(ImageReaders, TiffFormsInColourAndInFaxCodedBlackAndWhite) {
  TempDir dir;
  const std::string colour = dir.file("form.tif");
  {
    TIFF* t = TIFFOpen(colour.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    unsigned char rows[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
    for (int y = 0; y < 2; ++y) TIFFWriteScanline(t, rows[y], y, 0);
    TIFFClose(t);
  }
  Check(colour, 2, 2, {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kWhite}});

  const std::string fax = dir.file("fiche.tif");
  {
    TIFF* t = TIFFOpen(fax.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
    // Rows: the first eight dots inked on rows 0 and 2.
    unsigned char rows[4][2] = {{0xFF, 0}, {0, 0}, {0xFF, 0}, {0, 0}};
    for (int y = 0; y < 4; ++y) TIFFWriteScanline(t, rows[y], y, 0);
    TIFFClose(t);
  }
  Check(fax, 16, 4, {{0, 0, kBlack}, {7, 0, kBlack}, {8, 0, kWhite}, {0, 1, kWhite}, {3, 2, kBlack}});

  Write(dir.file("bad.tif"), {'I', 'I', '*', 0, 8, 0, 0, 0, 0, 0});
  Image image;
  EXPECT_FALSE(image.Load(dir.file("bad.tif").c_str()));
}

// A red at half opacity reads the same from a TIFF, whether its alpha is
// stored associated or not, as from a 32-bit BMP: premultiplied once,
// (255 * 128 + 127) / 255 = 128 for the red.
TEST(ImageReaders, SemiTransparentTiffIsPremultipliedOnce) {
  TempDir dir;
  struct Case {
    const char* what;
    uint16_t extra;
    unsigned char red;
  };
  for (const Case& c : {Case{"unassociated alpha", EXTRASAMPLE_UNASSALPHA, 255},
                        Case{"associated alpha", EXTRASAMPLE_ASSOCALPHA, 128}}) {
    const std::string path = dir.file("half.tif");
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 1);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &c.extra);
    unsigned char row[4] = {c.red, 0, 0, 128};
    TIFFWriteScanline(t, row, 0, 0);
    TIFFClose(t);
    Image image;
    ASSERT_TRUE(image.Load(path.c_str())) << c.what;
    EXPECT_EQ(image.Pixels()[0], 0x80800000u) << c.what;
  }
  Write(dir.file("half.bmp"), Bmp(40, 1, 1, 32, 0, {}, {}, {0, 0, 255, 128}));
  Image bmp;
  ASSERT_TRUE(bmp.Load(dir.file("half.bmp").c_str()));
  EXPECT_EQ(bmp.Pixels()[0], 0x80800000u);
}

// A document draws its logo file on every page and decodes it once; a
// file rewritten under the same name, at once and to the same length, is
// read again.
TEST(ImageReaders, AFileRewrittenUnderItsNameIsReadAgain) {
  TempDir dir;
  const std::string path = dir.file("logo.bmp");
  Image image;
  for (const COLORREF colour : {kRed, kBlue, kRed}) {
    Write(path, Bmp(40, 1, 1, 24, 0, {}, {}, {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0}));
    for (int load = 0; load < 2; ++load) {
      ASSERT_TRUE(image.Load(path.c_str()));
      EXPECT_EQ(image.GetPixel(0, 0), colour) << load;
    }
  }
}

}  // namespace

// A picture's declared size is held to the bounds of a logo or a page
// image and to what its bytes can hold, before anything is allocated; the
// refusal says the size, in French.
TEST(ImageReaders, APictureDeclaringMorePixelsThanItHoldsIsRefusedAtOnce) {
  TempDir dir;
  const Bytes table = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  struct Case {
    const char* what;
    Bytes bytes;
    const char* size;
  };
  // A one-pixel GIF whose screen says 16384 x 16384 (a gigabyte of pixels).
  Bytes screen = Gif(1, 1, {0}, table, -1, false);
  for (int at : {6, 8}) screen[at] = 0, screen[at + 1] = 0x40;
  // A GIF picture of 3000 x 3000 in three bytes of codes.
  Bytes frame = Gif(1, 1, {0}, table, -1, false);
  for (int at : {6, 8, 30, 32}) frame[at] = 3000 & 0xFF, frame[at + 1] = 3000 >> 8;
  // A JPEG header of 3000 x 3000 and nothing to draw them from.
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 3000 >> 8, 3000 & 0xFF, 3000 >> 8, 3000 & 0xFF, 1, 1, 0x11, 0,
                0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0};
  for (const Case& c : {Case{"GIF screen", screen, "16384 x 16384"}, Case{"GIF picture", frame, "3000 x 3000"},
                        Case{"JPEG", jpeg, "3000 x 3000"}}) {
    SCOPED_TRACE(c.what);
    Write(dir.file("logo.img"), c.bytes);
    Image image;
    EXPECT_FALSE(image.Load(dir.file("logo.img").c_str()));
    EXPECT_FALSE(image.IsValid());
    EXPECT_NE(image.GetError().Find(("déclare "_w + CString(c.size) + " points").GetString()), -1)
        << image.GetError().GetString();
    EXPECT_NE(image.GetError().Find("elle est refusée !"_w), -1);
  }
}

// A pipe named as a picture, a font or any file read is refused at once
// rather than waited on for ever.
TEST(ImageReaders, APipeNamedAsAFileIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.file("logo.gif");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(20);  // a reading that waits ends the test program
  Image image;
  EXPECT_FALSE(image.Load(fifo.c_str()));
  EXPECT_NE(image.GetError().Find("n'est pas un fichier ordinaire"), -1) << image.GetError().GetString();
  CStdioFile file;
  EXPECT_FALSE(file.Open(fifo.c_str(), CFile::modeRead));
  std::string bytes;
  EXPECT_FALSE(Files::ReadAll(fifo.c_str(), bytes));
  TrueTypeFont font;
  std::string error;
  EXPECT_FALSE(font.Load(fifo, error));
  EXPECT_NE(error.find("pas un fichier ordinaire"), std::string::npos) << error;
  alarm(0);
}
