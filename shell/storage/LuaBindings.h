#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of local storage: the database facade and the SQLite layer under it
// (CS.SQLiteHelper.*), the key-value stores, and the ciphers and encodings (CS.<Name>). Byte arrays
// cross as Lua strings; pooled commands, parameters and results are refused once released.
void BindStorage(Scripting::LuaEnv& env);
