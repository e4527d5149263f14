#pragma once
// Problems found while reading content: each with its file, JSON pointer and reason.
#include <string>
#include <vector>

namespace engine {

struct ContentProblem {
  std::string file;
  std::string pointer;
  std::string reason;

  std::string ToString() const;
};

class ContentReport {
 public:
  void Add(std::string file, std::string pointer, std::string reason);
  bool Ok() const { return problems_.empty(); }
  const std::vector<ContentProblem>& Problems() const { return problems_; }
  /// Writes every problem as one error line.
  void LogAll() const;

 private:
  std::vector<ContentProblem> problems_;
};

}  // namespace engine
