<?xml version="1.0" encoding="UTF-8"?>
<!-- One page: the portrait beside who the creature is, its abilities and combat values, and
     its appearance and background. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:include href="../Shared/character-values.xsl"/>
	<xsl:include href="../Shared/sheet.xsl"/>
	<xsl:output method="html" encoding="UTF-8" indent="no"/>

	<xsl:template match="/">
		<xsl:for-each select="character | monster">
			<html>
				<xsl:call-template name="page-head"><xsl:with-param name="title" select="name"/></xsl:call-template>
				<body>
					<table width="100%" border="0" cellspacing="0">
						<tr>
							<td valign="top" width="30%">
								<!-- A creature without a picture of its own names none: no broken image. -->
								<xsl:if test="substring(portrait, string-length(portrait) - 4) != '/.jpg'">
									<img src="{portrait}" width="200" alt="{name}"/>
								</xsl:if>
							</td>
							<td valign="top"><xsl:call-template name="identity"/></td>
						</tr>
					</table>
					<h2>Abilities and combat</h2>
					<table width="100%" border="0" cellspacing="0">
						<tr>
							<td valign="top"><xsl:call-template name="abilities"/></td>
							<td valign="top"><xsl:call-template name="combat"/></td>
						</tr>
					</table>
					<xsl:call-template name="weapons"/>
					<xsl:call-template name="features"/>
					<xsl:if test="string(notes/appearance) != '' or string(notes/background) != '' or string(notes/description) != ''">
						<h2>Appearance and background</h2>
						<xsl:for-each select="notes/appearance | notes/background | notes/description">
							<xsl:if test="string(.) != ''"><p><xsl:value-of select="."/></p></xsl:if>
						</xsl:for-each>
					</xsl:if>
				</body>
			</html>
		</xsl:for-each>
	</xsl:template>
</xsl:stylesheet>
