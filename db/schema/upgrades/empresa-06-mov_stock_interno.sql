-- Company databases made before a document's stock movements carried its id
-- get the column and its index (the same as in empresa.sql). Movements written
-- before keep NULL and are found by their document's code, number, client,
-- date and products.
ALTER TABLE mov_stock ADD COLUMN IF NOT EXISTS n_interno INT NULL DEFAULT NULL;
CREATE INDEX IF NOT EXISTS idx_mov_stock_interno ON mov_stock (n_interno);
