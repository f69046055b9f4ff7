/*
 * Decodes pictures into premultiplied ARGB pixels, then cuts, scales, recolours, pastes, draws or
 * saves them. Image::Load opens the file, looks in a small shared cache of decoded pictures, and
 * on a miss picks a reader by the file's signature: PNG is decoded here, the other formats in
 * image_readers. A decoded result goes back into the cache when both file and picture are small.
 * Pixels stay premultiplied in memory, so GetPixel and SavePng divide the alpha out again. Bitmap
 * resources live in a separate map, keyed by number.
 */
#include "platform/draw/Image.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/KeptFile.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/ImageReaders.h"

namespace {

struct FileCloser {
  void operator()(FILE* f) const { if (f) fclose(f); }
};

// Writes `pixels` only on success. A size refusal sets `tooLarge` and the declared size, which
// Load puts in its message; other failures return false alone.
bool LoadPng(FILE* f, int& width, int& height, std::vector<uint32_t>& pixels, bool& tooLarge) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Both vectors are declared before setjmp, so a libpng error that jumps back finds them alive
  // and the return frees them.
  std::vector<png_bytep> rows;
  std::vector<unsigned char> buffer;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // Deflate gives at most 1032 bytes a byte, of eight pixels of one bit.
  struct stat st {};
  const long long bytes = fstat(fileno(f), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  // Tested before anything is allocated from the declared size. A 100-byte file may declare at
  // most 100 * 8256 = 825600 pixels, so 1000 x 1000 is refused.
  if (!image_readers::DeclaredSizeFits(w, h, bytes, 1032 * 8)) {
    png_destroy_read_struct(&png, &info, nullptr);
    tooLarge = true;
    width = static_cast<int>(std::min<png_uint_32>(w, INT32_MAX));
    height = static_cast<int>(std::min<png_uint_32>(h, INT32_MAX));
    return false;
  }
  // These settings bring each PNG colour type to four bytes a pixel, R, G, B, A, which the `* 4`
  // sizes below rely on. The 0xFF filler is added only where the picture has no alpha. They must
  // precede png_read_update_info, which applies them.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  buffer.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  // The row pointers point into `buffer`, which must not be resized after this.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = buffer.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  width = static_cast<int>(w);
  height = static_cast<int>(h);
  pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const unsigned char* p = buffer.data() + i * 4;
    const uint32_t a = p[3];
    // Premultiplies with rounding: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    pixels[i] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
  }
  return true;
}

// The read position in a block of memory that the caller keeps alive; `at` never passes `size`.
struct MemoryReader {
  const unsigned char* data;
  size_t size;
  size_t at;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in LoadFromMemory, so the copy below runs
  // only when enough bytes are left.
  if (r->at + length > r->size) png_error(png, "short");
  std::memcpy(out, r->data + r->at, length);
  r->at += length;
}

// COLORREF keeps red in its low byte and the pixels keep it above green and blue, so the channels
// swap places: RGB(255, 128, 0) becomes 0xFFFF8000.
uint32_t Pack(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Built at the first call, so a registration made during static initialisation finds the map
// ready.
std::map<UINT, Image>& BitmapResources() {
  static std::map<UINT, Image> bitmaps;
  return bitmaps;
}

}  // namespace

// Stores a copy; a number registered twice keeps the later image.
void RegisterBitmapResource(UINT resourceId, const Image& image) { BitmapResources()[resourceId] = image; }

// The pointer stays good while other numbers are added, since a map does not move its entries.
// Registering the same number again changes the image it points to.
const Image* FindBitmapResource(UINT resourceId) {
  auto it = BitmapResources().find(resourceId);
  return it == BitmapResources().end() ? nullptr : &it->second;
}

// The signature is checked before libpng starts. The members are set only once decoding has ended,
// and the path stays empty.
bool Image::LoadFromMemory(const unsigned char* data, size_t size) {
  Clear();
  if (!data || size < 8 || png_sig_cmp(const_cast<unsigned char*>(data), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // The reader and the vectors come before setjmp, so they outlive a jump out of libpng.
  MemoryReader reader{data, size, 0};
  std::vector<unsigned char> buffer;
  std::vector<png_bytep> rows;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    Clear();
    return false;
  }
  png_set_read_fn(png, &reader, ReadMemory);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // png_error serves as the way out, through the cleanup above. The bound keeps the buffer to 4096
  // * 4096 * 4 bytes, 64 MiB.
  if (w == 0 || h == 0 || w > 4096 || h > 4096) png_error(png, "size");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  buffer.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = buffer.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  m_width = static_cast<int>(w);
  m_height = static_cast<int>(h);
  m_pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    const unsigned char* p = buffer.data() + i * 4;
    const uint32_t a = p[3];
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    m_pixels[i] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
  }
  return true;
}

// An empty bitmap leaves the image empty and answers false.
bool Image::CopyFrom(const CBitmap& bitmap) {
  Clear();
  const CSize size = bitmap.GetSize();
  if (size.cx <= 0 || size.cy <= 0) return false;
  m_width = size.cx;
  m_height = size.cy;
  m_pixels.resize(static_cast<size_t>(m_width) * m_height);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) m_pixels[static_cast<size_t>(y) * m_width + x] = Pack(bitmap.GetPixel(x, y));
  return true;
}

Image Image::Part(const CRect& rect) const {
  Image part;
  CRect r;
  // A rectangle wholly outside gives an invalid image. On a 100 x 100 image, (-5, -5, 10, 10) is
  // cut to the 10 x 10 corner at the origin.
  if (!r.IntersectRect(rect, CRect(0, 0, m_width, m_height))) return part;
  part.m_width = r.Width();
  part.m_height = r.Height();
  part.m_pixels.resize(static_cast<size_t>(part.m_width) * part.m_height);
  for (int y = 0; y < part.m_height; ++y)
    std::memcpy(&part.m_pixels[static_cast<size_t>(y) * part.m_width],
                &m_pixels[static_cast<size_t>(y + r.top) * m_width + r.left], static_cast<size_t>(part.m_width) * 4);
  return part;
}

Image Image::Scaled(int width, int height) const {
  Image scaled;
  if (!IsValid() || width <= 0 || height <= 0) return scaled;
  scaled.m_width = width;
  scaled.m_height = height;
  scaled.m_pixels.resize(static_cast<size_t>(width) * height);
  // Integer division rounds down, so the source index stays below the source size. From 2 to 4
  // pixels wide, x = 0, 1, 2, 3 reads columns 0, 0, 1, 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      scaled.m_pixels[static_cast<size_t>(y) * width + x] =
          m_pixels[static_cast<size_t>(y * m_height / height) * m_width + x * m_width / width];
  return scaled;
}

Image Image::Faded() const {
  Image faded = *this;
  // One shift halves the four channels together, and the mask drops the bit each receives from its
  // neighbour: 0xFF804020 becomes 0x7F402010.
  for (uint32_t& p : faded.m_pixels) {
    // Premultiplied: every channel halves with the opacity.
    p = ((p >> 1) & 0x7F7F7F7Fu);
  }
  return faded;
}

// Only opaque pixels of exactly this colour match; near shades and half-transparent ones stay.
// Zero is the premultiplied form of full transparency.
void Image::MakeTransparent(COLORREF color) {
  const uint32_t key = Pack(color);
  for (uint32_t& p : m_pixels)
    if (p == key) p = 0;
}

// Alpha is copied along with the colour, without blending. The point may be negative: what falls
// outside this image is skipped.
void Image::Paste(const Image& other, int x, int y) {
  for (int row = 0; row < other.m_height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= m_height) continue;
    for (int col = 0; col < other.m_width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= m_width) continue;
      m_pixels[static_cast<size_t>(ty) * m_width + tx] = other.m_pixels[static_cast<size_t>(row) * other.m_width + col];
    }
  }
}

COLORREF Image::GetPixel(int x, int y) const {
  // 0xFFFFFFFF cannot be mistaken for a colour, because RGB leaves the top byte at zero.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFF;
  const uint32_t p = m_pixels[static_cast<size_t>(y) * m_width + x];
  const uint32_t a = p >> 24;
  if (a == 0) return 0xFFFFFFFF;
  // Undoes the premultiplying, with a small loss: 200 at alpha 128 was stored as 100 and comes
  // back as (25500 + 64) / 128 = 199.
  auto un = [a](uint32_t c) { return static_cast<int>((c * 255 + a / 2) / a); };
  return RGB(un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF));
}

// PNG stores colours that are not premultiplied, so each row is converted before it is written.
// Commit is reached only after libpng has finished without an error.
bool Image::SavePng(const char* path) const {
  if (!IsValid() || !path) return false;
  // A picture kept as a file: written whole or the old one left.
  KeptFile f(Paths::FromNative(path));
  if (!f.IsOpen()) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp, so that it is still alive after a jump.
  std::vector<unsigned char> row(static_cast<size_t>(m_width) * 4);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f.Stream());
  png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const uint32_t p = m_pixels[static_cast<size_t>(y) * m_width + x];
      const uint32_t a = p >> 24;
      // A transparent pixel has no colour to recover; writing 0 avoids a division by zero.
      auto un = [a](uint32_t c) { return a ? static_cast<unsigned char>((c * 255 + a / 2) / a) : 0; };
      unsigned char* out = &row[static_cast<size_t>(x) * 4];
      out[0] = un((p >> 16) & 0xFF);
      out[1] = un((p >> 8) & 0xFF);
      out[2] = un(p & 0xFF);
      out[3] = static_cast<unsigned char>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return f.Commit();
}

// Empties the error too, so Load sets its message after calling this.
void Image::Clear() {
  m_width = m_height = 0;
  m_pixels.clear();
  m_path.Empty();
  m_error.Empty();
}

namespace {

// The pictures last decoded, by file and content: a document draws its
// logos on every page, and each page's picture would decode the file again.
// The file's bytes are compared, not its time: a file rewritten within the
// clock's tick keeps its time.
class DecodedFiles {
 public:
  // 1 MiB. Load tests it before reading a file whole, which also bounds the bytes Find has to
  // compare.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  // Copies the pixels out under the lock, so the caller holds nothing of the cache. On a miss the
  // outputs are left as they were.
  bool Find(const std::string& path, const std::vector<unsigned char>& bytes, int& width, int& height,
            std::vector<uint32_t>& pixels) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->path != path || it->bytes != bytes) continue;
      // A hit moves to the front, so the back holds the entry unused for longest, the first to be
      // dropped.
      m_entries.splice(m_entries.begin(), m_entries, it);
      width = it->width;
      height = it->height;
      pixels = it->pixels;
      return true;
    }
    return false;
  }
  void Keep(const std::string& path, std::vector<unsigned char> bytes, int width, int height,
            const std::vector<uint32_t>& pixels) {
    // A photograph is not a logo: what is kept stays small.
    if (pixels.size() > kKeptPixels / 4) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // One entry for each path: new content replaces the old, and the old pixels leave the running
    // total before the erase.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      if (it->path == path) {
        m_pixels -= it->pixels.size();
        m_entries.erase(it);
        break;
      }
    m_entries.push_front({path, std::move(bytes), width, height, pixels});
    m_pixels += pixels.size();
    // The entry just added cannot be dropped here, since alone it is at most a quarter of the
    // pixel limit.
    while (m_entries.size() > kKept || m_pixels > kKeptPixels) {
      m_pixels -= m_entries.back().pixels.size();
      m_entries.pop_back();
    }
  }

 private:
  struct Entry {
    std::string path;
    std::vector<unsigned char> bytes;
    int width, height;
    std::vector<uint32_t> pixels;
  };
  // At most 8 pictures and 4194304 pixels, 16 MiB of pixel data. One picture may take a quarter,
  // 1024 x 1024.
  static constexpr size_t kKept = 8, kKeptPixels = size_t{4} << 20;
  std::mutex m_mutex;
  std::list<Entry> m_entries;
  // The sum of the entries' pixel counts, to be changed with the list under the lock.
  size_t m_pixels = 0;
};

DecodedFiles& Decoded() {
  static DecodedFiles files;
  return files;
}

}  // namespace

bool Image::Load(const char* path) {
  Clear();
  if (!path || !*path) return false;
  // Opened without waiting, so that a pipe named as a picture is refused
  // rather than waited on.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool opened = fd >= 0;
    if (opened) ::close(fd);
    m_error = opened ? CString("Le fichier image ") + path + " n'est pas un fichier ordinaire : il est refusé !"
                     : CString("Le fichier image ") + path + " ne peut pas être lu !";
    // The text is put together in UTF-8, then converted to the Windows-1252 code page.
    m_error = cp1252::FromUtf8(m_error.str()).c_str();
    return false;
  }
  // A regular file is now certain, so the descriptor goes back to ordinary blocking reads.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From here the stream owns the descriptor and closes it; if fdopen fails, it has to be closed
  // by hand.
  std::unique_ptr<FILE, FileCloser> f(fdopen(fd, "rb"));
  if (!f) {
    ::close(fd);
    return false;
  }
  // The file's bytes when it is small enough to be kept decoded.
  std::vector<unsigned char> content;
  const bool kept = st.st_size > 0 && static_cast<size_t>(st.st_size) <= DecodedFiles::kMaxFileBytes;
  if (kept) {
    content.resize(static_cast<size_t>(st.st_size));
    // Cut to the bytes really read, in case the file became shorter after fstat.
    content.resize(fread(content.data(), 1, content.size(), f.get()));
    // The readers that take the stream expect it at the start of the file.
    rewind(f.get());
    if (Decoded().Find(path, content, m_width, m_height, m_pixels)) {
      m_path = path;
      return true;
    }
  }
  unsigned char signature[8] = {};
  const size_t head = fread(signature, 1, 8, f.get());
  rewind(f.get());
  image_readers::Decoded decoded;
  bool ok = false;
  switch (image_readers::Detect(signature, head)) {
    case image_readers::Format::kPng:
      ok = LoadPng(f.get(), decoded.width, decoded.height, m_pixels, decoded.tooLarge);
      if (ok) {
        // The pixels are in place already.
        m_width = decoded.width;
        m_height = decoded.height;
        // Zero makes the move below skip this case; it would replace the pixels with the empty
        // `decoded.pixels`.
        decoded.width = 0;
      }
      break;
    case image_readers::Format::kJpeg:
      ok = image_readers::ReadJpeg(f.get(), decoded);
      break;
    case image_readers::Format::kTiff:
      // ReadTiff opens the path itself, so this stream is closed first.
      f.reset();
      ok = image_readers::ReadTiff(path, decoded);
      break;
    case image_readers::Format::kBmp:
    case image_readers::Format::kGif: {
      // A file kept is read already.
      std::vector<unsigned char> read;
      unsigned char buffer[65536];
      size_t n;
      while (!kept && (n = fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        read.insert(read.end(), buffer, buffer + n);
        // A logo file of more than this is not one.
        if (read.size() > (static_cast<size_t>(1) << 30)) break;
      }
      const std::vector<unsigned char>& bytes = kept ? content : read;
      // The signature is already known to be BMP or GIF, so its first letter is enough to choose.
      ok = signature[0] == 'B' ? image_readers::ReadBmp(bytes, decoded) : image_readers::ReadGif(bytes, decoded);
      break;
    }
    case image_readers::Format::kUnknown:
      break;
  }
  if (ok && decoded.width > 0) {
    m_width = decoded.width;
    m_height = decoded.height;
    m_pixels = std::move(decoded.pixels);
  }
  if (!ok) {
    // Drops whatever a failed reader left; it comes before m_error is set, because it would empty
    // it.
    Clear();
    CString why;
    if (decoded.tooLarge)
      why.Format("L'image %s déclare %d x %d points : au plus %d points de côté et %lld points en tout, et pas plus "
                 "que son fichier n'en contient ; elle est refusée !",
                 path, decoded.width, decoded.height, image_readers::kMaxSide, image_readers::kMaxPixels);
    else
      why.Format("L'image %s ne peut pas être lue !", path);
    m_error = cp1252::FromUtf8(why.str()).c_str();
    return false;
  }
  // `content` is not needed any more and is moved; the pixels are copied, as this image keeps its
  // own.
  if (kept) Decoded().Keep(path, std::move(content), m_width, m_height, m_pixels);
  m_path = path;
  return true;
}

void Image::Create(int width, int height, COLORREF color) {
  Clear();
  // A zero or negative size leaves the image empty.
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  m_pixels.assign(static_cast<size_t>(width) * height,
                  0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
}

void Image::Draw(CDC* dc, const CRect& rect) const {
  if (dc) dc->DrawImage(*this, rect);
}
