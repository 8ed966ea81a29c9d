-- Company databases made before the ledger's reorganisation read a month
-- through an index get the issue-date indexes (the same as in empresa.sql).
CREATE INDEX IF NOT EXISTS idx_ctacte_doc_cli_fecha ON ctacte_doc_cli (f_emision);
CREATE INDEX IF NOT EXISTS idx_ctacte_doc_pro_fecha ON ctacte_doc_pro (f_emision);
