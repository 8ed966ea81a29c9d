-- Company databases made before the document list read authorisations get
-- the two tables (the same definitions as in empresa.sql).
-- Authorisation requests of sales documents, one row per request; n_registro
-- is the document's.
CREATE TABLE IF NOT EXISTS autorizaciones_ventas_solicitadas (
  n_solicitud INT NOT NULL AUTO_INCREMENT,
  n_registro INT NOT NULL DEFAULT 0,
  fecha DATE NULL DEFAULT NULL,
  hora CHAR(5) NOT NULL DEFAULT '',
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  detalle TEXT NOT NULL DEFAULT '',
  detalle_margen TEXT NOT NULL DEFAULT '',
  asunto VARCHAR(100) NOT NULL DEFAULT '',
  c_estado CHAR(1) NOT NULL DEFAULT '',
  fallas VARCHAR(20) NOT NULL DEFAULT '',
  nivel_condvta INT NOT NULL DEFAULT 0,
  falla_credito TINYINT(1) NOT NULL DEFAULT 0,
  atraso_vencim INT NOT NULL DEFAULT 0,
  usuario_aprueba VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY (n_solicitud),
  -- CARGA_DOCUM, EDITDOCUM: whether a document has a request
  KEY idx_autorizaciones_solicitadas_documento (n_registro)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Authorisations granted to sales documents; n_registro is the document's.
CREATE TABLE IF NOT EXISTS autorizaciones_ventas_ingresadas (
  n_autorizacion INT NOT NULL AUTO_INCREMENT,
  n_registro INT NOT NULL DEFAULT 0,
  fecha DATE NULL DEFAULT NULL,
  hora CHAR(5) NOT NULL DEFAULT '',
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  t_docum CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  detalle TEXT NOT NULL DEFAULT '',
  c_estado CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (n_autorizacion),
  -- CARGA_DOCUM, EDITDOCUM: whether a document has been authorised
  KEY idx_autorizaciones_ingresadas_documento (n_registro)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
