-- Company databases made before the product form took new codes from a
-- counter row get the counter table (the same definition as in empresa.sql).
CREATE TABLE IF NOT EXISTS prodvtas_secuencia (
  prefijo CHAR(6) NOT NULL,
  ultimo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (prefijo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
