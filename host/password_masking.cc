#include "host/password_masking.h"

#include <vector>

#include "data/connection_string.h"
#include "data/database_error.h"
#include "runtime/strings.h"

namespace tidewell {
namespace {

// "postgresql://user:secret@host/db": the secret, or "".
std::string UriPassword(const std::string& uri) {
  const size_t scheme = uri.find("://");
  if (scheme == std::string::npos) return "";
  const size_t at = uri.find('@', scheme + 3);
  const size_t colon = uri.find(':', scheme + 3);
  if (at == std::string::npos || colon == std::string::npos || colon > at) return "";
  return uri.substr(colon + 1, at - colon - 1);
}

void Replace(std::string& text, const std::string& secret, std::string_view mask) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != std::string::npos;
       at = text.find(secret, at + mask.size())) {
    text.replace(at, secret.size(), mask);
  }
}

}  // namespace

std::string WithoutPasswords(std::string text, const std::string& connection_string,
                             std::string_view mask) {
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
  for (const std::string& secret : secrets) Replace(text, secret, mask);
  return text;
}

}  // namespace tidewell
