-- Dostrel SpA: the issuer data of its documents and VAT book.
UPDATE paramet SET
  emisor_rut = '77700700-9', emisor_nombre = 'Dostrel SpA', emisor_giro = 'Comercialización de envases',
  emisor_direccion = 'Calle Nueva 1660', emisor_comuna = 'Huechuraba', emisor_ciudad = 'Santiago',
  nombre_e = 'Dostrel SpA', giro_e = 'Comercialización de envases', rut_e = '77700700-9',
  direcc_e = 'Calle Nueva 1660', comuna_e = 'Huechuraba';
