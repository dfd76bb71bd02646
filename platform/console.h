// Standard output, standard error and the keyboard, as the command-line
// tools see them. StdConsole is the real one; tests use BufferConsole.
#ifndef VORLA_PLATFORM_CONSOLE_H_
#define VORLA_PLATFORM_CONSOLE_H_

#include <deque>
#include <string>
#include <string_view>

namespace vorla {

// Codes that readKey() returns besides the bytes 0 to 255.
constexpr int kEndOfInput = -1;
constexpr int kFunctionKey = 256;  // a key that sends an escape sequence
constexpr int kEnterKey = 13;
constexpr int kEscKey = 27;

class Console {
 public:
  virtual ~Console() = default;
  virtual void writeOut(std::string_view bytes) = 0;
  virtual void writeErr(std::string_view bytes) = 0;
  virtual void flushOut() = 0;
  // One key, without echo and without waiting for Enter. CR and LF both
  // come back as kEnterKey.
  virtual int readKey() = 0;
  virtual bool stdoutIsTerminal() = 0;
};

// The process's own standard streams.
class StdConsole : public Console {
 public:
  StdConsole();
  ~StdConsole() override;
  void writeOut(std::string_view bytes) override;
  void writeErr(std::string_view bytes) override;
  void flushOut() override;
  int readKey() override;
  bool stdoutIsTerminal() override;
  // False once a write to standard output failed (a full disk under a
  // redirection): the tool's status must say so.
  bool outputOk() const { return outputOk_; }
  // The system's reason for the first failed write.
  const std::string& outputError() const { return outputError_; }

 private:
  std::string pending_;
  bool outputOk_ = true;
  std::string outputError_;
};

// Output kept in strings; keys from a script. Runs out as end of input.
class BufferConsole : public Console {
 public:
  explicit BufferConsole(std::string keys = {}) {
    for (unsigned char c : keys) keys_.push_back(c);
  }
  void writeOut(std::string_view bytes) override { out.append(bytes); }
  void writeErr(std::string_view bytes) override { err.append(bytes); }
  void flushOut() override {}
  int readKey() override {
    if (keys_.empty()) return kEndOfInput;
    int k = keys_.front();
    keys_.pop_front();
    return (k == '\r' || k == '\n') ? kEnterKey : k;
  }
  bool stdoutIsTerminal() override { return terminal; }
  void pushKey(int key) { keys_.push_back(key); }

  std::string out;
  std::string err;
  bool terminal = false;

 private:
  std::deque<int> keys_;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_CONSOLE_H_
