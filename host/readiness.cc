#include "host/readiness.h"

#include <memory>
#include <thread>
#include <vector>

#include "data/connection.h"
#include "data/connection_string.h"
#include "data/database_error.h"
#include "data/statement.h"
#include "runtime/strings.h"

namespace tidewell {
namespace {

Readiness AskDatabase(const std::string& connection_string) {
  try {
    ado::Connection connection;
    connection.Open(connection_string);
    connection.Execute(ado::Statement("SELECT 1"));
    connection.Close();
    return {true, ""};
  } catch (const ado::DatabaseError& error) {
    return {false, "the database refused: " +
                       WithoutPasswords(error.description(), connection_string) + "\n"};
  } catch (const std::exception& error) {
    return {false, "the database check failed: " +
                       WithoutPasswords(error.what(), connection_string) + "\n"};
  }
}

// "postgresql://user:secret@host/db": the secret, or "".
std::string UriPassword(const std::string& uri) {
  const size_t scheme = uri.find("://");
  if (scheme == std::string::npos) return "";
  const size_t at = uri.find('@', scheme + 3);
  const size_t colon = uri.find(':', scheme + 3);
  if (at == std::string::npos || colon == std::string::npos || colon > at) return "";
  return uri.substr(colon + 1, at - colon - 1);
}

void Replace(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

}  // namespace

std::string WithoutPasswords(std::string text, const std::string& connection_string) {
  std::vector<std::string> secrets;
  try {
    ado::ConnectionSettings settings = ado::ParseConnectionString(connection_string);
    for (const auto& [key, value] : settings.settings) {
      if (EqualsIgnoringCase(key, "Password") || EqualsIgnoringCase(key, "Pwd")) {
        secrets.push_back(value);
      }
    }
    secrets.push_back(UriPassword(settings.uri));
  } catch (const ado::DatabaseError&) {
    // An unreadable string: the whole of it stays out.
    secrets.push_back(connection_string);
  }
  for (const std::string& secret : secrets) Replace(text, secret);
  return text;
}

ReadinessCheck::ReadinessCheck(std::string connection_string, std::chrono::milliseconds bound)
    : connection_string_(std::move(connection_string)), bound_(bound) {}

Readiness ReadinessCheck::Check() {
  std::shared_future<Readiness> check;
  {
    std::lock_guard lock(mutex_);
    const bool idle = !running_.valid() ||
                      running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (idle) {
      auto promise = std::make_shared<std::promise<Readiness>>();
      running_ = promise->get_future().share();
      std::thread([promise, connection_string = connection_string_] {
        promise->set_value(AskDatabase(connection_string));
      }).detach();
    }
    check = running_;
  }
  if (check.wait_for(bound_) != std::future_status::ready) {
    return {false, "the database did not answer within " +
                       std::to_string(bound_.count()) + " ms\n"};
  }
  return check.get();
}

}  // namespace tidewell
