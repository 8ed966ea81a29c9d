#include "sesion/codeblock.h"

#include <lua.hpp>

#include <exception>
#include <memory>
#include <utility>

#include "base/text.h"
#include "db/origen.h"
#include "db/session.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::sesion {

namespace {

// An exception that is not an error of the script (the program ending, a test
// run running out of keys) waits in the interpreter's extra space while Lua
// unwinds, and is thrown again once the interpreter has returned: C++
// exceptions must not cross Lua's frames.
std::exception_ptr& pendiente(lua_State* lua) {
  return **static_cast<std::exception_ptr**>(lua_getextraspace(lua));
}

std::string texto(lua_State* lua, int index) {
  std::size_t size = 0;
  const char* text = luaL_tolstring(lua, index, &size);
  std::string result(text, size);
  lua_pop(lua, 1);
  return result;
}

std::string texto_opcional(lua_State* lua, int index, std::string_view fallback) {
  return lua_isnoneornil(lua, index) ? std::string(fallback) : texto(lua, index);
}

// A value the script passes to a statement, bound as a parameter.
db::Value valor_sql(lua_State* lua, int index) {
  switch (lua_type(lua, index)) {
    case LUA_TBOOLEAN:
      return db::Value(lua_toboolean(lua, index) != 0);
    case LUA_TNUMBER:
      if (lua_isinteger(lua, index)) return db::Value(Decimal(lua_tointeger(lua, index)));
      return db::Value(texto(lua, index));
    case LUA_TNIL:
    case LUA_TNONE:
      return db::Value();
    default:
      return db::Value(texto(lua, index));
  }
}

// The script's statement runs as the server's dynamic SQL: its text is the
// script's own code, and the values after it are bound to its "?" marks, so
// session values never become part of the statement's text.
db::Sql sentencia(lua_State* lua) {
  db::Sql sql("execute immediate {}", texto(lua, 1));
  for (int i = 2; i <= lua_gettop(lua); ++i)
    sql += i == 2 ? db::Sql(" using {}", valor_sql(lua, i)) : db::Sql(", {}", valor_sql(lua, i));
  return sql;
}

void empujar_valor(lua_State* lua, const db::Value& value) {
  switch (value.kind()) {
    case db::Value::Kind::Null:
      lua_pushnil(lua);
      break;
    case db::Value::Kind::Logical:
      lua_pushboolean(lua, value.as_bool());
      break;
    case db::Value::Kind::Number: {
      // Whole numbers as integers; amounts with decimals as exact text.
      const Decimal number = value.as_decimal();
      if (Decimal(number.to_int()) == number)
        lua_pushinteger(lua, number.to_int());
      else
        lua_pushstring(lua, number.str().c_str());
      break;
    }
    case db::Value::Kind::Date:
      lua_pushstring(lua, value.as_date().dmy().c_str());
      break;
    case db::Value::Kind::Text:
      lua_pushstring(lua, value.as_text().c_str());
      break;
  }
}

int op_msgbox2(lua_State* lua) {
  lua_pushboolean(lua, kit::MSGBOX2(texto(lua, 1)));
  return 1;
}

int op_msginfo2(lua_State* lua) {
  const int seconds = static_cast<int>(luaL_optinteger(lua, 3, 0));
  lua_pushboolean(lua, kit::MSGINFO2(texto(lua, 1), texto_opcional(lua, 2, "Sistema"), seconds));
  return 1;
}

int op_msgstop(lua_State* lua) {
  lua_pushboolean(lua, kit::MSGSTOP(texto(lua, 1)));
  return 1;
}

int op_alert(lua_State* lua) {
  lua_pushinteger(lua, kit::ALERT(texto(lua, 1)));
  return 1;
}

int op_confirma(lua_State* lua) {
  lua_pushboolean(lua, kit::CONFIRMA(texto_opcional(lua, 1, " ¿ Confirma ? ")));
  return 1;
}

int op_confirmawin(lua_State* lua) {
  lua_pushboolean(lua, kit::CONFIRMAWIN(texto_opcional(lua, 1, "Confirma")));
  return 1;
}

int op_ejecuta_sql(lua_State* lua) {
  luaL_checkstring(lua, 1);
  lua_pushboolean(lua, db::EJECUTA_SQL(sentencia(lua)));
  return 1;
}

int op_sql_selectarr(lua_State* lua) {
  luaL_checkstring(lua, 1);
  const db::Rows rows = db::SQL_SELECTARR(sentencia(lua));
  lua_createtable(lua, static_cast<int>(rows.size()), 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    lua_createtable(lua, static_cast<int>(rows[r].size()), 0);
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      empujar_valor(lua, rows[r][c]);
      lua_rawseti(lua, -2, static_cast<lua_Integer>(c) + 1);
    }
    lua_rawseti(lua, -2, static_cast<lua_Integer>(r) + 1);
  }
  return 1;
}

// Runs an operation; a C++ exception becomes a Lua error (or waits in
// pendiente(lua) when it is not an error), raised after the C++ frames are gone.
template <lua_CFunction Operation>
int protegida(lua_State* lua) {
  try {
    return Operation(lua);
  } catch (const std::exception& error) {
    lua_pushstring(lua, error.what());
  } catch (...) {
    pendiente(lua) = std::current_exception();
    lua_pushstring(lua, "programa terminado");
  }
  return lua_error(lua);
}

constexpr luaL_Reg kOperaciones[] = {
    {"MSGBOX2", protegida<op_msgbox2>},
    {"MSGINFO2", protegida<op_msginfo2>},
    {"MSGSTOP", protegida<op_msgstop>},
    {"ALERT", protegida<op_alert>},
    {"CONFIRMA", protegida<op_confirma>},
    {"CONFIRMAWIN", protegida<op_confirmawin>},
    {"EJECUTA_SQL", protegida<op_ejecuta_sql>},
    {"SQL_SELECTARR", protegida<op_sql_selectarr>},
    {nullptr, nullptr},
};

struct CerrarLua {
  void operator()(lua_State* lua) const { lua_close(lua); }
};
using Interprete = std::unique_ptr<lua_State, CerrarLua>;

// The libraries a script needs to compute and decide; nothing that reads files
// or starts programs.
void abrir_bibliotecas(lua_State* lua) {
  for (const luaL_Reg& lib :
       {luaL_Reg{LUA_GNAME, luaopen_base}, luaL_Reg{LUA_STRLIBNAME, luaopen_string},
        luaL_Reg{LUA_TABLIBNAME, luaopen_table}, luaL_Reg{LUA_MATHLIBNAME, luaopen_math},
        luaL_Reg{LUA_UTF8LIBNAME, luaopen_utf8}}) {
    luaL_requiref(lua, lib.name, lib.func, 1);
    lua_pop(lua, 1);
  }
  for (const char* name : {"dofile", "loadfile", "load", "require", "collectgarbage"}) {
    lua_pushnil(lua);
    lua_setglobal(lua, name);
  }
}

// The operations, by name as globals and in the table `ventas`.
void registrar_operaciones(lua_State* lua) {
  luaL_newlib(lua, kOperaciones);
  for (const luaL_Reg* op = kOperaciones; op->name; ++op) {
    lua_pushcfunction(lua, op->func);
    lua_setglobal(lua, op->name);
  }
  lua_setglobal(lua, "ventas");
}

void fijar_global(lua_State* lua, const char* name, std::string_view value) {
  lua_pushlstring(lua, value.data(), value.size());
  lua_setglobal(lua, name);
}

// The stored text is one expression; a text that is not one is read as a chunk of
// statements, so a script may also assign and branch.
int cargar(lua_State* lua, const std::string& text) {
  const std::string expression = "return " + text;
  if (luaL_loadbuffer(lua, expression.data(), expression.size(), "codeblock") == LUA_OK)
    return LUA_OK;
  lua_pop(lua, 1);
  return luaL_loadbuffer(lua, text.data(), text.size(), "codeblock");
}

// Line breaks become blanks: the text is one line, and two lines never glue
// into one token.
std::string en_una_linea(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

void informar(const ErrorScript& error, bool detalles) {
  kit::MSGINFO2("Error en CodeBlock de inicio\nSe continua con sistema...", "Sistema", 2);
  if (!detalles) return;
  kit::MSGSTOP("Error: " + std::to_string(error.codigo) +
               "\nSubC: " + std::to_string(error.subcodigo) +
               "\nOSCode: " + std::to_string(error.codigo_sistema) +
               "\nSubSystem: " + error.subsistema + "\nMensaje: " + error.mensaje);
}

}  // namespace

std::optional<ErrorScript> evaluar_script(std::string_view texto_script, std::string_view systemId,
                                          std::string_view companyCode, std::string_view user) {
  Interprete lua(luaL_newstate());
  std::exception_ptr pendiente_script;
  *static_cast<std::exception_ptr**>(lua_getextraspace(lua.get())) = &pendiente_script;
  abrir_bibliotecas(lua.get());
  registrar_operaciones(lua.get());
  fijar_global(lua.get(), "__ID_SISTEMA", systemId);
  fijar_global(lua.get(), "__COD_EMPRESA", companyCode);
  fijar_global(lua.get(), "__COD_USUARIO", user);
  int status = cargar(lua.get(), en_una_linea(texto_script));
  if (status == LUA_OK) status = lua_pcall(lua.get(), 0, 0, 0);
  if (pendiente_script) std::rethrow_exception(pendiente_script);
  if (status == LUA_OK) return std::nullopt;
  return ErrorScript{status, 0, 0, "LUA", texto(lua.get(), -1)};
}

void RUNCODEBLOCKINICIOSISTEMA(db::Server& server, std::string_view systemId,
                               std::string_view companyCode, std::string_view user,
                               bool showDetails) {
  db::QueryResult query =
      server.Query(db::Sql("select codeblock_inicio from {}",
                           db::QualifiedName(db::sistemas_database() + ".codeblock")));
  std::optional<ErrorScript> error;
  if (query.NetErr()) {
    error = ErrorScript{static_cast<int>(query.ErrorNumber()), 0, 0, "SQL", query.Error()};
  } else if (query.LastRec() == 1) {
    const std::string text = query.FieldGet(1).as_text();
    if (!trim(text).empty()) error = evaluar_script(text, systemId, companyCode, user);
  }
  if (error) informar(*error, showDetails);
}

}  // namespace ventas::sesion
