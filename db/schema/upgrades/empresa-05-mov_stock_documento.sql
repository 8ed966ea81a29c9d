-- Company databases made before the annulment reversed a document's own stock
-- movements get the index that finds them (the same as in empresa.sql).
CREATE INDEX IF NOT EXISTS idx_mov_stock_documento ON mov_stock (tipo_doc, nume_doc);
