/*
 * Turns a Replay into its pasteable text and back, and computes the board fingerprint such a code
 * carries. Encode pushes the fields through BitWriter, cuts the padded bits into 5-bit symbols and
 * appends a Crc5 symbol; Decode undoes this in reverse, checking the symbol before BitReader takes
 * any field apart. The two share no description of the layout, so field order and widths must be
 * changed in both together. Decode reports each failure as a ReplayError, while Encode answers
 * nullopt for a replay that does not fit.
 */
#include "core/ReplayCode.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

constexpr std::string_view kPrefix = "MM";
constexpr uint32_t kTickVersion = 1;  // events timed in ticks of 1/20 s
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Indexed by the 2-bit size class stored before each gap; Encode and Decode both rely on it, so
// changing a width changes how existing codes read.
constexpr int kSizeBits[4] = {4, 8, 12, 16};

class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int b = bits - 1; b >= 0; --b) bits_.push_back(((value >> b) & 1u) != 0);
  }
  // Pads a copy, so the writer's own bits stay unpadded. An event-free replay has 71 bits and gets
  // 4 zeros, making 75 bits or 15 symbols.
  std::vector<bool> Symbols() const {
    std::vector<bool> out = bits_;
    while (out.size() % 5 != 0) out.push_back(false);
    return out;
  }

 private:
  std::vector<bool> bits_;
};

class BitReader {
 public:
  // Keeps a reference, so the vector must outlive the reader and stay unchanged while it is read.
  explicit BitReader(const std::vector<bool>& bits) : bits_(bits) {}
  // Answers false when the bits run out; by then `out` holds a partial value and the position has
  // moved, so the caller must give up.
  bool Get(int bits, uint32_t& out) {
    out = 0;
    for (int b = 0; b < bits; ++b) {
      if (at_ >= bits_.size()) return false;
      out = (out << 1) | (bits_[at_++] ? 1u : 0u);
    }
    return true;
  }
  // Only zero padding may follow the last event.
  bool RestIsPadding() const {
    // Five or more bits left would be a whole symbol that the writer's padding can never produce.
    return bits_.size() - at_ < 5 && std::none_of(bits_.begin() + static_cast<long>(at_), bits_.end(), [](bool b) { return b; });
  }

 private:
  const std::vector<bool>& bits_;
  size_t at_ = 0;
};

// CRC-5 (x^5 + x^2 + 1, initial value 0x1F) over a bit sequence.
uint32_t Crc5(const std::vector<bool>& bits) {
  uint32_t crc = 0x1F;
  for (bool bit : bits) {
    // The register's high bit is compared with the incoming bit before the shift drops it; a
    // difference means the polynomial's low bits (0x05) are applied.
    const bool top = ((crc >> 4) & 1u) != (bit ? 1u : 0u);
    crc = (crc << 1) & 0x1F;
    if (top) crc ^= 0x05;
  }
  return crc;
}

// Gives a symbol's value from 0 to 31, or -1 for a character outside the alphabet, such as U.
int SymbolOf(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c == 'I' || c == 'L') c = '1';
  if (c == 'O') c = '0';
  const size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Feeds the value one byte at a time, lowest first, by shifting, so the result does not depend on
// the machine's byte order.
void Mix(uint32_t& h, uint32_t v) {
  for (int k = 0; k < 4; ++k) {
    h ^= (v >> (8 * k)) & 0xFFu;
    h *= 16777619u;
  }
}

ReplayError Fail(std::string message) { return ReplayError{std::move(message)}; }

}  // namespace

std::string_view ReplayEventName(ReplayEventKind kind) {
  switch (kind) {
    case ReplayEventKind::swipeForward: return "forward";
    case ReplayEventKind::swipeLeft: return "left";
    case ReplayEventKind::swipeBackward: return "backward";
    case ReplayEventKind::swipeRight: return "right";
    case ReplayEventKind::undo: return "undo";
    case ReplayEventKind::freeze: return "freeze";
    case ReplayEventKind::slow: return "slow";
    case ReplayEventKind::revive: return "revive";
    case ReplayEventKind::extraMoves: return "extra moves";
  }
  return "?";
}

// The order of the Mix calls is part of the result: moving, adding or dropping one changes the
// fingerprints and no longer matches those in existing codes.
uint32_t ReplayCode::BoardFingerprint(const ParsedLevel& level) {
  uint32_t h = 2166136261u;  // FNV-1a
  Mix(h, static_cast<uint32_t>(level.columns));
  Mix(h, static_cast<uint32_t>(level.rows));
  for (CellKind c : level.cells) Mix(h, static_cast<uint32_t>(c));
  Mix(h, static_cast<uint32_t>(level.playerFacing));
  Mix(h, static_cast<uint32_t>(level.chaserFacing));
  Mix(h, static_cast<uint32_t>(level.exitKind));
  Mix(h, static_cast<uint32_t>(level.exitFacing));
  Mix(h, static_cast<uint32_t>(level.data.selectGridType));
  Mix(h, static_cast<uint32_t>(level.data.levelMoves));
  Mix(h, static_cast<uint32_t>(level.data.enemyMoveStep));
  Mix(h, static_cast<uint32_t>(level.data.timeToComplete));
  Mix(h, static_cast<uint32_t>(level.data.powerUpPoints.size()));
  // Folds the top 12 bits onto the low ones before cutting to 20, so they still influence the
  // result.
  return (h ^ (h >> 20)) & 0xFFFFFu;
}

std::optional<std::string> ReplayCode::Encode(const Replay& replay) {
  // Level and event count each get 8 bits below; a larger number would lose its high bits.
  if (replay.level < 1 || replay.level > kMaxLevel || replay.events.size() > kMaxEvents) return std::nullopt;
  BitWriter w;
  w.Put(kVersion, 3);
  w.Put(static_cast<uint32_t>(replay.level), 8);
  w.Put(replay.board & 0xFFFFFu, 20);
  w.Put(replay.seed, 32);
  w.Put(static_cast<uint32_t>(replay.events.size()), 8);
  uint32_t last = 0;
  for (const ReplayEvent& e : replay.events) {
    w.Put(static_cast<uint32_t>(e.kind), 4);
    const uint32_t gap = std::min(e.step >= last ? e.step - last : 0u, kMaxGap);
    // Picks the smallest class that holds the gap: 300 needs more than 8 bits, so it takes class 2
    // and 12 bits. The cap at kMaxGap ensures the loop stops by class 3.
    int size = 0;
    while (gap >> kSizeBits[size]) ++size;
    w.Put(static_cast<uint32_t>(size), 2);
    w.Put(gap, kSizeBits[size]);
    // Advances by the gap written, not to e.step, so it tracks the step Decode will rebuild. After
    // a capped pause the next gap makes up the difference: steps 100, 70100, 70200 give gaps 100,
    // 65535, 4565, and the last event lands on 70200 again.
    last += gap;
  }
  const std::vector<bool> bits = w.Symbols();
  std::string symbols;
  for (size_t i = 0; i < bits.size(); i += 5) {
    uint32_t v = 0;
    for (size_t b = 0; b < 5; ++b) v = (v << 1) | (bits[i + b] ? 1u : 0u);
    symbols += kAlphabet[v];
  }
  // The check covers the padding too, because Decode computes it over whole symbols.
  symbols += kAlphabet[Crc5(bits)];
  std::string code(kPrefix);
  code += std::to_string(kVersion);
  for (size_t i = 0; i < symbols.size(); i += 4) code += "-" + symbols.substr(i, 4);
  return code;
}

std::variant<Replay, ReplayError> ReplayCode::Decode(std::string_view code) {
  // Forgiving about spaces, dashes and case; the prefix names the format and its version.
  std::string clean;
  for (char c : code) {
    if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    clean += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (clean.empty()) return Fail("There is no replay code to watch: copy one first, then press Watch replay.");
  // The version digit, typed as Crockford allows.
  if (clean.size() >= 3 && (clean[2] == 'I' || clean[2] == 'L')) clean[2] = '1';
  if (clean.size() < 3 || clean.substr(0, 2) != kPrefix || !std::isdigit(static_cast<unsigned char>(clean[2])))
    return Fail("That is not a replay code: a replay code starts with \"MM2-\".");
  if (clean[2] != '0' + static_cast<char>(kVersion) && clean[2] != '0' + static_cast<char>(kTickVersion))
    return Fail("This replay code comes from another version of the game and cannot be played here.");
  const std::string body = clean.substr(3);
  if (body.size() < 2) return Fail("This replay code is cut short.");
  std::vector<bool> bits;
  // Stops one short of the end, since the last character is the check symbol and not payload.
  for (size_t i = 0; i + 1 < body.size(); ++i) {
    const int v = SymbolOf(body[i]);
    if (v < 0) return Fail(std::string("That is not a replay code: it holds the character '") + body[i] + "'.");
    for (int b = 4; b >= 0; --b) bits.push_back(((v >> b) & 1) != 0);
  }
  const int check = body.empty() ? -1 : SymbolOf(body.back());
  if (check < 0 || bits.empty()) return Fail("That is not a replay code: it is cut short.");
  if (static_cast<uint32_t>(check) != Crc5(bits))
    return Fail("This replay code is mistyped or cut short: its check letter does not match.");

  BitReader r(bits);
  Replay replay;
  uint32_t version = 0, level = 0, count = 0;
  if (!r.Get(3, version) || !r.Get(8, level) || !r.Get(20, replay.board) || !r.Get(32, replay.seed) || !r.Get(8, count))
    return Fail("This replay code is cut short.");
  if (version != kVersion && version != kTickVersion)
    return Fail("This replay code comes from another version of the game and cannot be played here.");
  // The check symbol does not cover the typed prefix, so its digit is compared with the version
  // inside the payload.
  if (version != static_cast<uint32_t>(clean[2] - '0')) return Fail("This replay code is mistyped: its version does not match.");
  replay.exactSteps = version == kVersion;
  if (level < 1) return Fail("This replay code names no level.");
  replay.level = static_cast<int>(level);
  uint32_t at = 0;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t kind = 0, size = 0, gap = 0;
    // Two bits keep `size` within the table, and the left-to-right evaluation ensures it is read
    // before it is used as an index.
    if (!r.Get(4, kind) || !r.Get(2, size) || !r.Get(kSizeBits[size], gap)) return Fail("This replay code is cut short.");
    if (kind > static_cast<uint32_t>(ReplayEventKind::extraMoves)) return Fail("This replay code holds a move the game does not know.");
    at += gap;
    // Converts the running total rather than each gap, so rounding does not build up: ticks 1 and
    // 2 become steps 3 and 5, where rounding each gap would give 3 and 6.
    replay.events.push_back({static_cast<ReplayEventKind>(kind), replay.exactSteps ? at : StepOfTick(at)});
  }
  if (!r.RestIsPadding()) return Fail("This replay code is mistyped: it is longer than what it describes.");
  return replay;
}

}  // namespace game
