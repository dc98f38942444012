#include "text/string_data_base.h"

namespace tarvex {

// Until the database component is built, no instance is ever live.
std::string StringDataBase::GetString(int) { return {}; }
std::string StringDataBase::GetString(const std::string& raw) { return raw; }
std::string StringDataBase::GetStringSplit(const std::string& raw) { return raw; }
void StringDataBase::SetLanguage(int) {}
int StringDataBase::CurrentLanguage() { return 0; }

}  // namespace tarvex
