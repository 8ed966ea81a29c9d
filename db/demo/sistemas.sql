-- The demo group of companies.
INSERT INTO empresas (cod_empresa, nom_empresa, base_datos, l_activo, l_change, l_comparte_bd) VALUES
  ('007', 'Tarvos Ltda.', 'tarvos', 1, 1, 0),
  ('999', 'Empresa de pruebas...', 'test', 1, 1, 0),
  ('333', 'Velmora Chile S.P.A.', 'velmora', 1, 1, 1),
  ('888', 'Test Velmora', 'velmora_test', 1, 1, 0),
  ('555', 'Quelbrin Chile S.A.', 'quelbrin', 1, 1, 0),
  ('021', 'Dostrel SpA', 'dostrel', 1, 0, 0);

INSERT INTO empresa_sistemas (cod_empresa, cod_sistema) VALUES
  ('007', 'VTA'), ('999', 'VTA'), ('333', 'VTA'), ('888', 'VTA'), ('555', 'VTA'), ('021', 'VTA'),
  ('007', 'ABM'), ('333', 'ABM'), ('007', 'ADQ');

-- Every company takes its master tables from its own database.
INSERT INTO origen_datos (cod_empresa, origen_cliente, origen_cliente_cvta_log,
  origen_cliente_cvta_doc, origen_cliente_codi_prd, origen_provee, origen_prodvtas,
  origen_prodcmp, origen_formulas, origen_operario, origen_unidmed)
SELECT cod_empresa, base_datos, base_datos, base_datos, base_datos, base_datos, base_datos,
       base_datos, base_datos, base_datos, base_datos
FROM empresas;

INSERT INTO codeblock (codeblock_inicio) VALUES ('');
