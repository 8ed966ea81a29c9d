/*
 * Reads and changes the three-level classification tree in centro_costos. A node is the triple
 * (nfamilia, nsubfamilia, nsubsubfamilia), with zeros for the levels it does not reach: a family
 * is (f,0,0), a sub-family (f,s,0) and a sub-classification (f,s,x). consulta_nivel selects one
 * level's rows, mayor_numero and hijo give the next child, and donde matches one exact row. Every
 * function passes the query error through unchanged except agregar_nodo, which turns it into the
 * text to show.
 */
#include "maestros/producto_arbol.h"

#include <string>

#include "comun/consulta.h"
#include "db/query.h"
#include "db/record.h"
#include "db/session.h"
#include "db/sql.h"
#include "maestros/internal/productos.h"

namespace ventas::maestros {

namespace {

// The error number that agregar_nodo treats as a refused duplicate key and retries on. It is also
// the number reported once the retries run out.
constexpr unsigned kClaveDuplicada = 1062;
constexpr int kIntentos = 5;
constexpr char kErrorLectura[] = "Error al recuperar datos";

// A level read with its number column named "numero", whatever the level.
const db::Table<Clasificacion>& tabla_nivel() {
  // Every level query renames its own number column to numero, so this one description reads all
  // three levels.
  static const db::Table<Clasificacion> tabla{
      "centro_costos",
      {db::column("numero", &Clasificacion::numero, 2),
       db::column("descripcion", &Clasificacion::descripcion, 50)}};
  return tabla;
}

db::Sql consulta_nivel(int nivel, NodoArbol padre) {
  // Families are the rows with no sub-family number.
  if (nivel == 0) {
    return db::Sql(
        "select nfamilia as numero, descripcion from centro_costos where nsubfamilia=0 order by "
        "nfamilia");
  }
  if (nivel == 1) {
    return db::Sql(
        "select nsubfamilia as numero, descripcion from centro_costos where nfamilia={} and "
        "nsubfamilia<>0 and nsubsubfamilia=0 order by nsubfamilia",
        padre.fam);
  }
  return db::Sql(
      "select nsubsubfamilia as numero, descripcion from centro_costos where nfamilia={} and "
      "nsubfamilia={} and nsubsubfamilia<>0 order by nsubsubfamilia",
      padre.fam, padre.sub);
}

// The highest number of the level below `padre`.
db::Result<int> mayor_numero(NodoArbol padre) {
  db::Sql sql;
  // The parent's zeros choose the level. Padre {0,0,0} asks for the highest family, {4,0,0} for
  // the highest sub-family of family 4, and {4,2,0} for the highest sub-classification under 4/2.
  // ifnull turns an empty level into 0, so the first child gets 1.
  if (padre.fam == 0) {
    sql = db::Sql("select ifnull(max(nfamilia),0) as mayor from centro_costos");
  } else if (padre.sub == 0) {
    sql = db::Sql("select ifnull(max(nsubfamilia),0) as mayor from centro_costos where nfamilia={}",
                  padre.fam);
  } else {
    sql = db::Sql(
        "select ifnull(max(nsubsubfamilia),0) as mayor from centro_costos where nfamilia={} and "
        "nsubfamilia={}",
        padre.fam, padre.sub);
  }
  db::Result<db::Value> mayor = db::first_value(db::query(sql), "mayor");
  if (!mayor) return mayor.error();
  return static_cast<int>(mayor->as_decimal().to_int());
}

// Fills the parent's first zero, for example hijo({4,0,0}, 3) is {4,3,0}.
NodoArbol hijo(NodoArbol padre, int numero) {
  if (padre.fam == 0) return {numero, 0, 0};
  if (padre.sub == 0) return {padre.fam, numero, 0};
  return {padre.fam, padre.sub, numero};
}

db::Sql donde(NodoArbol nodo) {
  return db::Sql(" where nfamilia={} and nsubfamilia={} and nsubsubfamilia={}", nodo.fam, nodo.sub,
                 nodo.subsub);
}

db::Result<bool> alguno(const db::Sql& sql) {
  db::Result<db::Value> cantidad = db::first_value(db::query(sql), "cantidad");
  if (!cantidad) return cantidad.error();
  return cantidad->as_decimal() > 0;
}

db::Result<bool> ejecutado(const db::Sql& sql) {
  db::Result<db::RowSet> hecho = db::query(sql);
  if (!hecho) return hecho.error();
  // The success value is always true; a failure comes back as the error.
  return true;
}

}  // namespace

db::Result<std::vector<Clasificacion>> leer_clasificaciones(int nivel, NodoArbol padre) {
  db::Result<db::RowSet> filas = db::query(consulta_nivel(nivel, padre));
  if (!filas) return filas.error();
  db::Result<std::vector<Clasificacion>> leidas = tabla_nivel().read(*filas);
  if (!leidas) return leidas.error();
  // Blanks on the right are trimmed so the tree shows bare descriptions.
  for (Clasificacion& c : *leidas) c.descripcion = db::rtrim(c.descripcion);
  return leidas;
}

// Two stations adding at once read the same highest number; the primary key
// refuses the second insert and that station reads the next number again.
db::Result<NodoArbol> agregar_nodo(NodoArbol padre, std::string_view descripcion) {
  for (int intento = 0; intento < kIntentos; ++intento) {
    db::Result<int> mayor = mayor_numero(padre);
    // A failed read keeps the server's error number but uses the fixed read-error text.
    if (!mayor) return db::Error{mayor.error().number, kErrorLectura};
    // This is checked before inserting, so a full level fails without writing anything.
    if (*mayor >= kMaxNivel)
      return db::Error{0, "No se pueden agregar más de 99 clasificaciones en este nivel"};
    const NodoArbol nodo = hijo(padre, *mayor + 1);
    db::Result<db::RowSet> insertado = db::query(
        db::Sql("insert into centro_costos set nfamilia={}, nsubfamilia={}, nsubsubfamilia={}, "
                "descripcion={}",
                nodo.fam, nodo.sub, nodo.subsub, descripcion));
    if (insertado) return nodo;
    // Only a duplicate key loops again. Any other insert error is returned at once, with "Error: "
    // in front of the server's text.
    if (insertado.error().number != kClaveDuplicada)
      return db::Error{insertado.error().number, "Error: " + insertado.error().text};
  }
  // After kIntentos duplicates in a row, the read-error text is returned under the duplicate-key
  // number.
  return db::Error{kClaveDuplicada, kErrorLectura};
}

db::Result<bool> renombrar_nodo(NodoArbol nodo, std::string_view descripcion) {
  // donde appends the exact match of all three numbers, so only this node's row is renamed.
  return ejecutado(db::Sql("update centro_costos set descripcion={}", descripcion) + donde(nodo));
}

db::Result<bool> tiene_hijos(NodoArbol nodo) {
  // A node with sub-family 0 is a family, and its children are any rows of that family with a
  // sub-family number.
  if (nodo.sub == 0) {
    return alguno(db::Sql(
        "select count(*) as cantidad from centro_costos where nfamilia={} and nsubfamilia<>0",
        nodo.fam));
  }
  return alguno(
      db::Sql("select count(*) as cantidad from centro_costos where nfamilia={} and "
              "nsubfamilia={} and nsubsubfamilia<>0",
              nodo.fam, nodo.sub));
}

db::Result<bool> tiene_productos(NodoArbol nodo) {
  // Product codes begin with the node's three numbers at two digits each. For example, {3,12,7}
  // gives the prefix "031207", and like_prefix matches every code in prodvtas that starts with it.
  const std::string prefijo = detail::con_ceros(nodo.fam, 2) + detail::con_ceros(nodo.sub, 2) +
                              detail::con_ceros(nodo.subsub, 2);
  return alguno(db::Sql("select count(*) as cantidad from {} where codi_prod like {}",
                        comun::tabla_maestra("prodvtas"), db::like_prefix(prefijo)));
}

db::Result<bool> borrar_nodo(NodoArbol nodo) {
  // Only a sub-classification uses donde's exact match. Before the wider deletes, eliminar_rama
  // refuses when tiene_hijos finds rows below.
  if (nodo.sub == 0)
    return ejecutado(db::Sql("delete from centro_costos where nfamilia={}", nodo.fam));
  if (nodo.subsub == 0) {
    return ejecutado(db::Sql("delete from centro_costos where nfamilia={} and nsubfamilia={}",
                             nodo.fam, nodo.sub));
  }
  return ejecutado(db::Sql("delete from centro_costos") + donde(nodo));
}

}  // namespace ventas::maestros
