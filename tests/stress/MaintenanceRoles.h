#pragma once

namespace tarvo::stress {

class RoleArguments;

// 数据修复, 数据备份 and 数据恢复 run over and over on the SQLite file of --db until
// the process is killed; each run ends with a line: "REPAIR", "BACKUP" or
// "RESTORE", then "ok" or what the operator was told. A backup goes to --file,
// and a restore comes from it.
int runRepairs(const RoleArguments &arguments);
int runBackups(const RoleArguments &arguments);
int runRestores(const RoleArguments &arguments);

} // namespace tarvo::stress
